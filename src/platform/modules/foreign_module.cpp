// Files that are libraries, but not for this player: said in words before the system's loader
// is asked, whose own words for them ("No such file or directory" for an AArch64 library on
// Linux, "Bad EXE format for %1." on Windows) mislead.
#include "platform/modules/module_system.h"

std::string module_system::WhyNotForThisPlayer(const BinaryHeader& header) {
#ifdef _WIN32
    constexpr auto own = BinaryHeader::Format::Pe;
    const char* noHeader = "not a DLL (no PE header)";
    const char* otherSystem = " for Linux; this player loads Windows DLLs";
#else
    constexpr auto own = BinaryHeader::Format::Elf;
    const char* noHeader = "not a shared library (no ELF header)";
    const char* otherSystem = " for Windows; this player loads Linux libraries";
#endif
    if (header.format == BinaryHeader::Format::Neither) return noHeader;
    if (header.format != own) return DescribeBinary(header) + otherSystem;
    if (header.machine != HostMachine() || header.bits != HostBits())
        return DescribeBinary(header) + "; this player runs " + HostMachineText() + " code";
    return {};
}
