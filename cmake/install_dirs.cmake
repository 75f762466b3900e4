# Where `cmake --install` puts things, relative to the prefix. The same layout for every prefix
# (/usr for the .deb, /usr/local, a home folder): "lib" rather than Debian's multiarch folder,
# since what goes there is the player's own (its plug-ins) or the CMake package, which CMake
# searches there anyway.
set(VANTOR_INSTALL_BINDIR bin)                             # vantor2-player, vantor2-* tools, vantor2-example
set(VANTOR_INSTALL_INCLUDEDIR include)                     # vantor2/vantor2_plugin.h
set(VANTOR_INSTALL_CMAKEDIR lib/cmake/Vantor2)             # find_package(Vantor2)
set(VANTOR_INSTALL_PKGCONFIGDIR share/pkgconfig)           # vantor2-plugin.pc: only an include path, so not per architecture
set(VANTOR_INSTALL_EXAMPLE_PLUGINDIR lib/vantor2/example-demo/plugins)
set(VANTOR_INSTALL_EXAMPLE_DATADIR share/vantor2/example-demo/data)
set(VANTOR_INSTALL_EXAMPLE_SOURCEDIR share/vantor2/example-demo)  # demo.toml, the source of data/demo.file
set(VANTOR_INSTALL_DOCDIR share/doc/vantor2)
set(VANTOR_INSTALL_MANDIR share/man)
