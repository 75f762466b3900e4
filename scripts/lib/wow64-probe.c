/* Run at the start of every Wine session: a 32-bit Windows program that says so. Wine's 64-bit
   loader ends a 32-bit program it cannot start (no 32-bit DLLs, a kernel without 32-bit code)
   with status 0 and no output, so only this line, with the pointer size it was built with, shows
   that 32-bit programs run. */
#include <stdio.h>

int main(void) {
    printf("wow64-probe: %d-bit code runs\n", (int)(sizeof(void*) * 8));
    return 0;
}
