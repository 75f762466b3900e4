// module_format.h: the two file writers behind WriteModule. Internal to the module writer.
#pragma once

#include <string>

#include "lib/module_writer/module_writer.h"

std::string WriteMod(const ModuleSong& song);
std::string WriteXm(const ModuleSong& song);
