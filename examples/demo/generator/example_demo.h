// example_demo.h: the example demo that the project ships, as data for WriteDemoFile.
#pragma once

#include "demo_writer.h"

DemoFile ExampleDemo();
