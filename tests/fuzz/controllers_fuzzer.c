/* libFuzzer entry: every input is the text of data/controllers.txt, read and evaluated by
   vantor2_check_controllers. */
#include <stdio.h>
#include <stdlib.h>

#include "controllers_check.h"

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const char *broken = vantor2_check_controllers(data, size);
    if (broken) {
        fprintf(stderr, "controllers check failed: %s\n", broken);
        abort();
    }
    return 0;
}
