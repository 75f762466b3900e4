// make-example-demo OUTPUT: writes the example demo's file (examples/demo/data/demo.file).
#include <cstdio>
#include <fstream>

#include "demo_writer.h"
#include "example_demo.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-example-demo OUTPUT\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << WriteDemoFile(ExampleDemo());
    // Output is buffered, so a write error may show only at the flush; a failed open is caught
    // here too, because the stream stays in its failed state.
    if (!out.flush()) {
        std::fprintf(stderr, "make-example-demo: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
