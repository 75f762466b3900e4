/*
 * Dispatches by format: Mod goes to WriteMod, anything else to WriteXm.
 */
#include "lib/module_writer/module_format.h"

std::string WriteModule(const ModuleSong& song, ModuleFormat format) {
    return format == ModuleFormat::Mod ? WriteMod(song) : WriteXm(song);
}
