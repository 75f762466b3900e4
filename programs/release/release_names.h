// release_names.h: the names and texts a release is made of.
//
//     fileSafeName("Vantor2 example demo")   // "Vantor2-example-demo"
//     withCrlf("a\nb\n")                      // "a\r\nb\r\n", for the texts a Windows user opens
#pragma once

#include <string>
#include <string_view>

// Letters, digits, '.', '_' and '-', not starting with '.' or '-', at most 100 bytes.
bool isFileSafeName(std::string_view name);
// A title (the demo's bytes, any code page) as such a name: every run of other bytes one '-',
// none at either end; "demo" when nothing is left.
std::string fileSafeName(std::string_view title);
// Every line feed preceded by a carriage return, once (a CRLF text stays as it is).
std::string withCrlf(std::string_view text);
// A-Z as a-z, every other byte as it is: file names and extensions compared as Windows compares them.
std::string asciiLower(std::string text);
