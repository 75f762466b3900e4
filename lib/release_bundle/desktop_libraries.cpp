// What a default desktop install (Ubuntu 22.04 and the desktops built on it) is known to have.
// A library belongs here when every such install carries it, or when it must be the system's own
// because it talks to the system's driver, server or configuration; everything else travels.
#include <algorithm>

#include "lib/release_bundle/release_bundle.h"

const std::vector<DesktopLibrary>& desktopLibraries() {
    static const std::vector<DesktopLibrary> list = {
        // The C library and its parts: never copied; the ceiling below keeps the release under the
        // oldest one it must run on.
        {"libc.so.6", "the C library"},
        {"libm.so.6", "part of the C library"},
        {"libdl.so.2", "part of the C library"},
        {"libpthread.so.0", "part of the C library"},
        {"librt.so.1", "part of the C library"},
        {"libresolv.so.2", "part of the C library"},
        {"ld-linux-x86-64.so.2", "the C library's dynamic loader"},
        // A copy of an older C++ runtime than the system's breaks Mesa's drivers, which load into
        // the same process and need the system's; GCC 12's is on every such install.
        {"libstdc++.so.6", "GCC's C++ runtime, which the system's own programs and Mesa use"},
        {"libgcc_s.so.1", "GCC's runtime, beside the C++ runtime"},
        // X11: every X session, and XWayland under a Wayland one.
        {"libX11.so.6", "the X client library"},
        {"libX11-xcb.so.1", "the X client library"},
        {"libxcb.so.1", "the X protocol library"},
        {"libXau.so.6", "X authorisation, needed by libxcb"},
        {"libXdmcp.so.6", "X display manager protocol, needed by libxcb"},
        {"libXext.so.6", "X extensions, used by every toolkit"},
        {"libXrender.so.1", "X rendering extension, used by every toolkit"},
        {"libXfixes.so.3", "X fixes extension, used by every toolkit"},
        {"libXi.so.6", "X input extension, used by every toolkit"},
        {"libXrandr.so.2", "X screen modes, used by every toolkit"},
        {"libXcursor.so.1", "X cursors, used by every toolkit"},
        {"libXinerama.so.1", "X multi-screen, used by every toolkit"},
        {"libXxf86vm.so.1", "X video modes, needed by Mesa's GLX"},
        {"libxkbcommon.so.0", "keyboard maps, used by every Wayland compositor and toolkit"},
        // Wayland: the default session, and what Mesa's EGL is built with.
        {"libwayland-client.so.0", "the Wayland client library of the desktop session"},
        {"libwayland-cursor.so.0", "the Wayland client library of the desktop session"},
        {"libwayland-egl.so.1", "the Wayland client library of the desktop session"},
        {"libwayland-server.so.0", "needed by Mesa's buffer manager"},
        // OpenGL: libglvnd hands every call to the installed driver (Mesa's or a vendor's), so it
        // must be the system's own, as must Mesa's buffer manager, tied to the kernel's driver.
        {"libGL.so.1", "OpenGL through libglvnd, to the installed driver"},
        {"libGLX.so.0", "OpenGL through libglvnd, to the installed driver"},
        {"libOpenGL.so.0", "OpenGL through libglvnd, to the installed driver"},
        {"libGLdispatch.so.0", "OpenGL through libglvnd, to the installed driver"},
        {"libEGL.so.1", "EGL through libglvnd, to the installed driver"},
        {"libGLESv2.so.2", "OpenGL ES through libglvnd, to the installed driver"},
        {"libgbm.so.1", "Mesa's buffer manager, tied to the kernel's driver"},
        {"libdrm.so.2", "the kernel's graphics interface"},
        // Sound: the client libraries read the system's configuration and speak to its server.
        {"libasound.so.2", "ALSA's client library, with the system's configuration and plug-ins"},
        {"libpulse.so.0", "the sound server's client library (PulseAudio, or PipeWire's stand-in)"},
        {"libpulse-simple.so.0", "the sound server's client library"},
        // Fonts: fontconfig reads the system's configuration and cache.
        {"libfontconfig.so.1", "fonts, with the system's configuration"},
        {"libfreetype.so.6", "fonts, used by every toolkit"},
        {"libpng16.so.16", "PNG, needed by FreeType"},
        {"libbrotlidec.so.1", "Brotli, needed by FreeType"},
        {"libbrotlicommon.so.1", "Brotli, needed by FreeType"},
        {"libexpat.so.1", "XML, needed by fontconfig"},
        // Compression and cryptography the package manager itself needs.
        {"libz.so.1", "zlib, needed by the package manager"},
        {"libbz2.so.1.0", "bzip2, needed by the package manager"},
        {"liblzma.so.5", "xz, needed by the package manager"},
        {"libzstd.so.1", "zstd, needed by the package manager"},
        {"libcrypto.so.3", "OpenSSL 3, the system's cryptography since Ubuntu 22.04"},
        {"libssl.so.3", "OpenSSL 3, the system's cryptography since Ubuntu 22.04"},
        // System services.
        {"libdbus-1.so.3", "the desktop's message bus"},
        {"libsystemd.so.0", "the system's service manager"},
        {"libudev.so.1", "the system's device manager"},
    };
    return list;
}

bool isDesktopLibrary(std::string_view name) {
    const auto& list = desktopLibraries();
    return std::any_of(list.begin(), list.end(), [&](const DesktopLibrary& l) { return l.name == name; });
}

const std::vector<VersionCeiling>& versionCeilings() {
    // Ubuntu 22.04: glibc 2.35, and GCC 12's runtime libraries.
    static const std::vector<VersionCeiling> ceilings = {
        {"GLIBC_", "2.35"},
        {"GLIBCXX_", "3.4.30"},
        {"CXXABI_", "1.3.13"},
        {"GCC_", "12.0.0"},
    };
    return ceilings;
}
