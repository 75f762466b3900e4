// zip_module.h: the module inside a zip archive (.XMZ files are zipped XM modules; the module
// decoder does not open archives itself). Internal to the audio layer.
#pragma once

#include <string>

bool IsZipArchive(const std::string& bytes);

// The archive's .xm entry (any case), or else its first non-empty file; empty when the archive
// is damaged or holds nothing readable. Entries larger than 256 MiB are refused.
std::string UnzipModule(const std::string& archiveBytes);
