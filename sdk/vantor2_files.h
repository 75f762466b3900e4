/* SPDX-License-Identifier: MIT */
/* vantor2_files.h: finds a file that a demo names as Windows would, for plug-ins that read files
   named in their script lines. One file, C99, no dependencies.

   In exactly one C or C++ file of the plug-in, define the implementation before including it:

       #define VANTOR2_FILES_IMPLEMENTATION
       #include <vantor2/vantor2_files.h>

       FILE *f = vantor2_fopen("data\\Plasma.FRAG", "rb");   // opens data/plasma.frag on Linux

   Demos are mostly written on Windows, whose file names ignore case and whose separator is the
   backslash. The rules, which the player follows for its own files (plug-ins, music) too:
   - A backslash is a separator, as a slash is. Found paths always use slashes.
   - The written path is taken when it exists, with one look-up and no folder read.
   - Otherwise, on Linux, each part of the path from the start is matched against the folder's
     names ignoring the case of the letters A-Z (names outside ASCII must match exactly): the
     written spelling first, then the others in byte order, the first that leads to a file
     winning. Every part but the last must be a folder, the last must not be one.
   - On Windows the system already ignores case: the written path exists or nothing does. When
     it exists, each part's name as the folder stores it is asked for, so that a name written in
     another case is found by its case there too.
   A name found by its case only plays where names ignore case: a tool that checks demos warns
   about it (the player says nothing, as Windows would).

   Each plug-in that includes the implementation has its own copy of the code; the functions are
   not exported from the plug-in's library. */
#ifndef VANTOR2_FILES_H
#define VANTOR2_FILES_H

#include <stddef.h>
#include <stdio.h>

#if defined(__GNUC__) && !defined(_WIN32)
#  define VANTOR2_FILES_API __attribute__((visibility("hidden")))
#else
#  define VANTOR2_FILES_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef enum vantor2_found {
    VANTOR2_NOT_FOUND = 0,     /* no file under the name, in any case */
    VANTOR2_FOUND_EXACT = 1,   /* the written path (separators aside) */
    VANTOR2_FOUND_BY_CASE = 2  /* a path that differs from the written one in case only */
} vantor2_found;

/* Looks for `written` in `folder` (NULL or "": the working folder; an absolute `written` ignores
   it). Writes the path found, relative to `folder` as `written` is, NUL-terminated, into `found`
   (`size` bytes): strlen(written) + 1 always suffice, since only separators and case change.
   Not found, `found` holds the written path with slashes. A `found` too small (or NULL) is
   VANTOR2_NOT_FOUND with nothing written. */
VANTOR2_FILES_API vantor2_found vantor2_find_file(const char *folder, const char *written, char *found, size_t size);

/* fopen of the file vantor2_find_file finds in the working folder; NULL, with errno set by the
   system's fopen of the written path, when none is found. For reading: a file to be created is
   named as written. */
VANTOR2_FILES_API FILE *vantor2_fopen(const char *written, const char *mode);

#ifdef __cplusplus
}
#endif

#endif /* VANTOR2_FILES_H */

#ifdef VANTOR2_FILES_IMPLEMENTATION
#ifndef VANTOR2_FILES_IMPLEMENTED
#define VANTOR2_FILES_IMPLEMENTED

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#ifdef _WIN32
#  include <windows.h>
#else
#  include <dirent.h>
#endif

/* Whether the file at `path` exists; *is_dir says whether it is a folder (links followed). */
static int vantor2__exists(const char *path, int *is_dir) {
#ifdef _WIN32
    struct _stat st;
    if (_stat(path, &st) != 0) return 0;
    *is_dir = (st.st_mode & _S_IFDIR) != 0;
#else
    struct stat st;
    if (stat(path, &st) != 0) return 0;
    *is_dir = S_ISDIR(st.st_mode);
#endif
    return 1;
}

#ifndef _WIN32
static int vantor2__same_ignoring_case(const char *a, const char *b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x >= 'A' && x <= 'Z') x = (unsigned char)(x + 32);
        if (y >= 'A' && y <= 'Z') y = (unsigned char)(y + 32);
        if (x != y) return 0;
    }
    return 1;
}

static int vantor2__compare_names(const void *a, const void *b) {
    return strcmp(*(char *const *)a, *(char *const *)b);
}

/* The other spellings of one part in `dir` (a folder path, "" for the working folder), sorted;
   NULL when there are none. The caller frees each name and the array. */
static char **vantor2__spellings(const char *dir, const char *part, size_t length, size_t *count) {
    char **names = NULL;
    size_t used = 0, room = 0;
    DIR *d = opendir(*dir ? dir : ".");
    *count = 0;
    if (!d) return NULL;
    for (struct dirent *entry; (entry = readdir(d)) != NULL;) {
        const char *name = entry->d_name;
        if (strlen(name) != length || memcmp(name, part, length) == 0) continue;
        if (!vantor2__same_ignoring_case(name, part, length)) continue;
        if (used == room) {
            size_t grown = room ? room * 2 : 4;
            char **more = (char **)realloc(names, grown * sizeof *names);
            if (!more) break; /* out of memory: the spellings so far */
            names = more;
            room = grown;
        }
        names[used] = (char *)malloc(length + 1);
        if (!names[used]) break;
        memcpy(names[used++], name, length + 1);
    }
    closedir(d);
    if (used > 1) qsort(names, used, sizeof *names, vantor2__compare_names);
    *count = used;
    return names;
}

/* Matches the parts of `full` from byte `at` on, rewriting each in the case found; `full` holds
   the whole path to look at. 1 when it leads to a file, else 0 with `full` as it came. */
static int vantor2__match(char *full, size_t at) {
    size_t end = at;
    while (full[end] && full[end] != '/') ++end;
    const int last = full[end] == '\0';
    const size_t length = end - at;
    /* Empty parts ("a//b", a leading slash) and the folder names "." and ".." have no case. */
    if (length == 0 || (length == 1 && full[at] == '.') || (length == 2 && full[at] == '.' && full[at + 1] == '.'))
        return last ? 0 : vantor2__match(full, end + 1);

    const char saved = full[end];
    int is_dir = 0;
    full[end] = '\0';
    const int written_exists = vantor2__exists(full, &is_dir) && is_dir == !last;
    full[end] = saved;
    if (written_exists && (last || vantor2__match(full, end + 1))) return 1;

    char *written = (char *)malloc(length);
    if (!written) return 0;
    memcpy(written, full + at, length);
    full[at] = '\0';
    size_t count = 0;
    char **names = vantor2__spellings(full, written, length, &count);
    int matched = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!matched) {
            memcpy(full + at, names[i], length);
            full[end] = '\0';
            matched = vantor2__exists(full, &is_dir) && is_dir == !last;
            full[end] = saved;
            if (matched && !last) matched = vantor2__match(full, end + 1);
        }
        free(names[i]);
    }
    free(names);
    if (!matched) memcpy(full + at, written, length);
    free(written);
    return matched;
}
#endif

#ifdef _WIN32
/* Rewrites each part of `full` from byte `at` on in the case its folder stores it, as the
   system's directory search gives it (the path exists: the system matched it ignoring case).
   A part whose stored name differs in more than the case of A-Z (an 8.3 short name, letters
   the system folds beyond ASCII) stays as written. 1 when a part was rewritten. */
static int vantor2__stored_case(char *full, size_t at) {
    int rewritten = 0;
    if (strpbrk(full + at, "*?")) return 0; /* wildcards to the search; no file has them */
    while (full[at]) {
        size_t end = at;
        while (full[end] && full[end] != '/') ++end;
        const size_t length = end - at;
        const int dots = (length == 1 && full[at] == '.') || (length == 2 && full[at] == '.' && full[at + 1] == '.');
        const int drive = length == 2 && at == 0 && full[1] == ':';
        if (length > 0 && !dots && !drive) {
            WIN32_FIND_DATAA entry;
            const char saved = full[end];
            full[end] = '\0';
            HANDLE search = FindFirstFileA(full, &entry);
            full[end] = saved;
            if (search != INVALID_HANDLE_VALUE) {
                FindClose(search);
                if (strlen(entry.cFileName) == length && memcmp(entry.cFileName, full + at, length) != 0) {
                    size_t i;
                    int same = 1;
                    for (i = 0; i < length && same; ++i) {
                        unsigned char x = (unsigned char)entry.cFileName[i], y = (unsigned char)full[at + i];
                        if (x >= 'A' && x <= 'Z') x = (unsigned char)(x + 32);
                        if (y >= 'A' && y <= 'Z') y = (unsigned char)(y + 32);
                        same = x == y;
                    }
                    if (same) {
                        memcpy(full + at, entry.cFileName, length);
                        rewritten = 1;
                    }
                }
            }
        }
        at = full[end] ? end + 1 : end;
    }
    return rewritten;
}
#endif

vantor2_found vantor2_find_file(const char *folder, const char *written, char *found, size_t size) {
    if (!written || !found) return VANTOR2_NOT_FOUND;
    const size_t length = strlen(written);
    if (size <= length) return VANTOR2_NOT_FOUND;
    for (size_t i = 0; i <= length; ++i) found[i] = written[i] == '\\' ? '/' : written[i];
    if (length == 0) return VANTOR2_NOT_FOUND;

    /* The path as the system is asked for it: folder, slash, the path found. */
    int absolute = found[0] == '/';
#ifdef _WIN32
    absolute = absolute || (length > 1 && found[1] == ':');  /* "C:/..." */
#endif
    const size_t prefix = folder && *folder && !absolute ? strlen(folder) + 1 : 0;
    char *full = (char *)malloc(prefix + length + 1);
    if (!full) return VANTOR2_NOT_FOUND;
    if (prefix) {
        memcpy(full, folder, prefix - 1);
        full[prefix - 1] = '/';
    }
    memcpy(full + prefix, found, length + 1);

    vantor2_found result = VANTOR2_NOT_FOUND;
    int is_dir = 0;
    if (vantor2__exists(full, &is_dir)) {
        result = VANTOR2_FOUND_EXACT;
#ifdef _WIN32
        if (vantor2__stored_case(full, prefix)) {
            result = VANTOR2_FOUND_BY_CASE;
            memcpy(found, full + prefix, length);
        }
#else
    } else if (vantor2__match(full, prefix)) {
        result = memcmp(full + prefix, found, length) == 0 ? VANTOR2_FOUND_EXACT : VANTOR2_FOUND_BY_CASE;
        memcpy(found, full + prefix, length);
#endif
    }
    free(full);
    return result;
}

FILE *vantor2_fopen(const char *written, const char *mode) {
    if (!written || !mode) return NULL;
    const size_t size = strlen(written) + 1;
    char *found = (char *)malloc(size);
    if (!found) return NULL;
    /* Not found, `found` is the written path, whose fopen gives the system's reason. */
    vantor2_find_file(NULL, written, found, size);
    FILE *file = fopen(found, mode);
    free(found);
    return file;
}

#endif /* VANTOR2_FILES_IMPLEMENTED */
#endif /* VANTOR2_FILES_IMPLEMENTATION */
