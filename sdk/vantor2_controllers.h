/* SPDX-License-Identifier: MIT */
/* vantor2_controllers.h: controller tracks for plug-ins, read from the file that the player
   names in AssignController ("data/controllers.txt"). One file, C99, no dependencies.

   In exactly one C or C++ file of the plug-in, define the implementation before including it:

       #define VANTOR2_CONTROLLERS_IMPLEMENTATION
       #include <vantor2/vantor2_controllers.h>

       static vantor2_controllers *tracks;
       static vantor2_track *glow;
       static double now_ms;

       VANTOR2_EXPORT void VANTOR2_CALL AssignController(const char *path) {
           if (!tracks) tracks = vantor2_controllers_create();
           vantor2_controllers_read(tracks, path);          // reads the file anew on every call
           glow = vantor2_controllers_track(tracks, "glow"); // a handle: look it up once
       }
       ... in ExecuteDLL: float g = (float)vantor2_track_value(glow, now_ms);

   The file's format is described in docs/controllers.md: "track NAME" lines, each followed by
   key lines "TIME VALUE [step|linear|smooth|ramp]".

   Rules that every function follows:
   - Nothing here aborts. A file that does not parse is reported on standard error, one line,
     "data/controllers.txt:LINE: expected ..., found '...'", and every track that did parse
     works. A missing file is no error: it holds no tracks. A track name the file lacks
     evaluates to 0 and is reported once, with the closest name the file has when one is close:
     "data/controllers.txt: no track 'glwo', it reads as 0; did you mean 'glow'?". A track looked
     up while the player runs a script line of the plug-in (its ExecuteDLL) is reported at that
     line, which the player names ("data/demo.file:27: the line '1,@glwo' names the track 'glwo',
     which data/controllers.txt lacks (it reads as 0); did you mean 'glow'?"); given the text
     ExecuteDLL received (vantor2_controllers_track_for), the line's arguments are shown too, and
     stand for the line where the program running the plug-in cannot name it.
     vantor2_controllers_set_report() sends every problem to a function of yours instead.
   - A handle stays valid until vantor2_controllers_destroy(): reading the file again (as the
     preview does on every change) points every handle at the new keys, or at none.
   - vantor2_track_value() allocates nothing and takes O(1) amortised for increasing times
     (each handle keeps a cursor), O(log n) for a jump. It may be called from several threads
     at once. Reading, looking up and destroying change the set: call them from one thread (the
     one that calls your plug-in), never while another thread evaluates.
   - Each plug-in that includes the implementation has its own copy of the code and the data;
     the functions are not exported from the plug-in's library. */
#ifndef VANTOR2_CONTROLLERS_H
#define VANTOR2_CONTROLLERS_H

#include <stddef.h>

#if defined(__GNUC__) && !defined(_WIN32)
#  define VANTOR2_CONTROLLERS_API __attribute__((visibility("hidden")))
#else
#  define VANTOR2_CONTROLLERS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct vantor2_controllers vantor2_controllers; /* the tracks of one file */
typedef struct vantor2_track vantor2_track;             /* one track, looked up by name */

/* How the value goes on from a key to the next; u is the fraction of the way, 0 to 1. */
typedef enum vantor2_ease {
    VANTOR2_STEP = 0,   /* holds the key's value */
    VANTOR2_LINEAR = 1, /* v0 + (v1 - v0) * u, the default */
    VANTOR2_SMOOTH = 2, /* v0 + (v1 - v0) * (3u^2 - 2u^3) */
    VANTOR2_RAMP = 3    /* v0 + (v1 - v0) * u^2, an ease in */
} vantor2_ease;

typedef struct vantor2_key {
    int time_ms; /* milliseconds, increasing within a track */
    double value;
    vantor2_ease ease;
} vantor2_key;

/* Where problems go: `message` is the whole line, "PATH:LINE: expected ..., found '...'", or
   "PATH: ..." for what has no line; `line` is that line, 0 without one. */
typedef void (*vantor2_report_fn)(void *user, int line, const char *message);

/* An empty set: no tracks until read. NULL only when memory runs out. */
VANTOR2_CONTROLLERS_API vantor2_controllers *vantor2_controllers_create(void);
VANTOR2_CONTROLLERS_API void vantor2_controllers_destroy(vantor2_controllers *set);
/* Problems to `report` (NULL: standard error, the first problem of each reading only). */
VANTOR2_CONTROLLERS_API void vantor2_controllers_set_report(vantor2_controllers *set, vantor2_report_fn report,
                                                            void *user);

/* Reads the file, replacing the tracks read before. Returns the number of problems (0: all
   read; a missing file reads as no tracks), -1 when the file exists but cannot be read. */
VANTOR2_CONTROLLERS_API int vantor2_controllers_read(vantor2_controllers *set, const char *path);
/* The same from text in memory; `name` is what messages call it. */
VANTOR2_CONTROLLERS_API int vantor2_controllers_read_text(vantor2_controllers *set, const char *text, size_t size,
                                                          const char *name);

/* The handle of the track `name`, the same handle for the same name. NULL only when memory
   runs out (which vantor2_track_value reads as 0 too). */
VANTOR2_CONTROLLERS_API vantor2_track *vantor2_controllers_track(vantor2_controllers *set, const char *name);
/* The same for the script line that asks: `text` is what the plug-in's ExecuteDLL received (the
   line's arguments, then ",scene,layer"), which a report of a track the file lacks shows. NULL
   is as vantor2_controllers_track. The line is taken once, when the name is first looked up. */
VANTOR2_CONTROLLERS_API vantor2_track *vantor2_controllers_track_for(vantor2_controllers *set, const char *name,
                                                                     const char *text);
/* The track's value at `ms`: the first key's value before it, the last key's from it on, 0 for a
   track the file lacks. */
VANTOR2_CONTROLLERS_API double vantor2_track_value(vantor2_track *track, double ms);

/* What the file holds, for tools: the tracks in the order of the file. */
VANTOR2_CONTROLLERS_API int vantor2_controllers_count(const vantor2_controllers *set);
VANTOR2_CONTROLLERS_API const char *vantor2_controllers_name(const vantor2_controllers *set, int index);
/* The line of the track's "track" line, its number of keys, and key `key` of it. */
VANTOR2_CONTROLLERS_API int vantor2_controllers_line(const vantor2_controllers *set, int index);
VANTOR2_CONTROLLERS_API int vantor2_controllers_key_count(const vantor2_controllers *set, int index);
VANTOR2_CONTROLLERS_API vantor2_key vantor2_controllers_key(const vantor2_controllers *set, int index, int key);
/* A key's time as the file writes it ("4.5s", "1:02.5", "250ms"): 1 with *ms set, or 0 with
   *problem set to what was expected ("expected a whole number of milliseconds"). */
VANTOR2_CONTROLLERS_API int vantor2_controllers_parse_time(const char *text, size_t size, int *ms,
                                                           const char **problem);

#ifdef __cplusplus
}
#endif

#endif /* VANTOR2_CONTROLLERS_H */

#ifdef VANTOR2_CONTROLLERS_IMPLEMENTATION
#ifndef VANTOR2_CONTROLLERS_IMPLEMENTED
#define VANTOR2_CONTROLLERS_IMPLEMENTED

#include <errno.h>
#include <math.h>
#ifdef _WIN32
#  if defined(__cplusplus) && !defined(NOMINMAX)
#    define NOMINMAX /* std::min and std::max stay usable after this file */
#  endif
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The cursor is read and written by every evaluation; relaxed atomic accesses keep evaluations
   from several threads well defined (a stale cursor only costs a search). */
#if defined(__GNUC__) || defined(__clang__)
#  define VANTOR2_CURSOR_LOAD(p) __atomic_load_n((p), __ATOMIC_RELAXED)
#  define VANTOR2_CURSOR_STORE(p, v) __atomic_store_n((p), (v), __ATOMIC_RELAXED)
#else
#  define VANTOR2_CURSOR_LOAD(p) (*(volatile int *)(p))
#  define VANTOR2_CURSOR_STORE(p, v) (*(volatile int *)(p) = (v))
#endif

typedef struct vantor2__track_data { /* one track of the file read last */
    char *name;
    int line;
    int first; /* its first key in the set's arrays */
    int count;
} vantor2__track_data;

struct vantor2_track {
    vantor2_controllers *set;
    struct vantor2_track *next;
    const int *times;
    const double *values;
    const unsigned char *eases;
    int count; /* 0: the file lacks the track */
    int cursor;
    int reported; /* missing, and said so since the last reading */
    char *asker;  /* the script line that first asked for it, as reports name it; NULL: unknown */
    char name[1]; /* allocated to the name's length */
};

struct vantor2_controllers {
    char *path;
    vantor2_report_fn report;
    void *user;
    int problems; /* of the reading under way */
    vantor2__track_data *tracks;
    int track_count, track_capacity;
    int *times;
    double *values;
    unsigned char *eases;
    int key_count, key_capacity;
    vantor2_track *handles;
};

static void vantor2__say(vantor2_controllers *set, int line, const char *message) {
    if (set->report) set->report(set->user, line, message);
    else if (line == 0 || set->problems == 0) fprintf(stderr, "%s\n", message);
}

/* "PATH:LINE: what, found 'TEXT'", the found text cut to 40 bytes, bytes outside printable ASCII
   written as \xNN. */
static void vantor2__problem(vantor2_controllers *set, int line, const char *what, const char *found, size_t size) {
    char message[512];
    int at = snprintf(message, 256, "%s:%d: %s, found '", set->path ? set->path : "?", line, what);
    size_t i;
    if (at < 0) return;
    if (at > 255) at = 255;
    for (i = 0; i < size && i < 40; ++i) {
        unsigned char c = (unsigned char)found[i];
        if (c >= 0x20 && c < 0x7F) message[at++] = (char)c;
        else at += snprintf(message + at, 8, "\\x%02X", c);
    }
    message[at++] = '\'';
    message[at] = '\0';
    vantor2__say(set, line, message);
    set->problems++;
}

static int vantor2__is_digit(char c) { return c >= '0' && c <= '9'; }
static int vantor2__is_blank(char c) { return c == ' ' || c == '\t'; }

/* The digits of [*at, end) as a number, moving *at past them; the count of digits. A value past
   2147483648 sets *over and stops growing: no unit makes a larger count fit a demo's time, and a
   time's arithmetic on such values (minutes * 60 * 1000) then stays far inside 64 bits. */
static size_t vantor2__digits(const char **at, const char *end, int64_t *value, int *over) {
    const char *start = *at;
    *value = 0;
    while (*at < end && vantor2__is_digit(**at)) {
        if (*value > (int64_t)2147483648LL) *over = 1;
        else *value = *value * 10 + (**at - '0');
        ++*at;
    }
    return (size_t)(*at - start);
}

/* A time as the demo source writes it ("4.5s", "250ms", "1400cs", "1:02.5", a sign first),
   in whole milliseconds. 0 and *ms set, or the problem's text. */
static const char *vantor2__time(const char *text, size_t size, int *ms) {
    static const char *const kExpected =
        "expected a time with its unit, such as \"14s\", \"1:02.5\", \"250ms\" or \"1400cs\"";
    const char *at = text, *end = text + size, *fraction = NULL;
    size_t fraction_digits = 0, places;
    int negative = 0, minutes = 0, over = 0;
    int64_t whole = 0, seconds = 0, per_unit, value;
    if (at < end && (*at == '-' || *at == '+')) negative = *at++ == '-';
    if (vantor2__digits(&at, end, &whole, &over) == 0) return kExpected;
    if (at < end && *at == ':') {
        const char *sec = ++at;
        minutes = 1;
        if (vantor2__digits(&at, end, &seconds, &over) != 2 || sec[0] > '5')
            return "expected two digits of seconds from 00 to 59 after the minutes";
    }
    if (at < end && *at == '.') {
        int64_t ignored;
        int long_fraction = 0; /* its digits are taken one by one below, whatever their count */
        fraction = ++at;
        fraction_digits = vantor2__digits(&at, end, &ignored, &long_fraction);
        if (fraction_digits == 0) return kExpected;
    }
    if (minutes) {
        if (at != end) return kExpected;
        per_unit = 1000;
    } else if (end - at == 1 && at[0] == 's') {
        per_unit = 1000;
    } else if (end - at == 2 && at[0] == 'c' && at[1] == 's') {
        per_unit = 10;
    } else if (end - at == 2 && at[0] == 'm' && at[1] == 's') {
        per_unit = 1;
    } else {
        return kExpected;
    }
    while (fraction_digits > 0 && fraction[fraction_digits - 1] == '0') --fraction_digits;
    places = per_unit == 1000 ? 3 : per_unit == 10 ? 1 : 0;
    if (fraction_digits > places) return "expected a whole number of milliseconds";
    if (over) return "expected a time from -2147483.648s to 2147483.647s (what a demo's time holds)";
    value = (whole * (minutes ? 60 : 1) + seconds) * per_unit;
    {
        int64_t part = 0, scale = per_unit;
        size_t i;
        for (i = 0; i < fraction_digits; ++i) {
            scale /= 10;
            part += (fraction[i] - '0') * scale;
        }
        value += part;
    }
    if (value > (negative ? (int64_t)2147483648LL : (int64_t)2147483647LL))
        return "expected a time from -2147483.648s to 2147483.647s (what a demo's time holds)";
    *ms = (int)(negative ? -value : value);
    return NULL;
}

/* A decimal number: a sign, digits with a fraction, an exponent. Exact for up to 15 significant
   digits and powers of ten up to 22 (both factors are exact doubles, so one rounding), strtod
   for the rest; strtod alone takes much longer than the reading of a line. 1 when read. */
static int vantor2__number(const char *text, size_t size, double *value) {
    static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char *at = text, *end = text + size;
    int negative = 0, significant = 0, exponent = 0, any = 0;
    uint64_t mantissa = 0;
    if (at < end && (*at == '-' || *at == '+')) negative = *at++ == '-';
    for (; at < end && vantor2__is_digit(*at); ++at, any = 1) {
        if (mantissa == 0 && *at == '0') continue;
        if (significant < 19) mantissa = mantissa * 10 + (uint64_t)(*at - '0');
        else ++exponent;
        ++significant;
    }
    if (at < end && *at == '.') {
        for (++at; at < end && vantor2__is_digit(*at); ++at, any = 1) {
            if (mantissa == 0 && *at == '0') {
                --exponent;
                continue;
            }
            if (significant < 19) {
                mantissa = mantissa * 10 + (uint64_t)(*at - '0');
                --exponent;
            }
            ++significant;
        }
    }
    if (!any) return 0;
    if (at < end && (*at == 'e' || *at == 'E')) {
        int e_negative = 0, e = 0;
        ++at;
        if (at < end && (*at == '-' || *at == '+')) e_negative = *at++ == '-';
        if (at == end || !vantor2__is_digit(*at)) return 0;
        for (; at < end && vantor2__is_digit(*at); ++at)
            if (e < 100000) e = e * 10 + (*at - '0');
        exponent += e_negative ? -e : e;
    }
    if (at != end) return 0;
    if (significant <= 15 && exponent >= -22 && exponent <= 22) {
        double v = (double)mantissa;
        v = exponent < 0 ? v / kPowers[-exponent] : v * kPowers[exponent];
        *value = negative ? -v : v;
    } else {
        char copy[128];
        if (size >= sizeof copy) return 0;
        memcpy(copy, text, size);
        copy[size] = '\0';
        *value = strtod(copy, NULL);
    }
    return isfinite(*value) ? 1 : 0;
}

static int vantor2__grow(void **items, int *capacity, int needed, size_t item_size) {
    void *bigger;
    int next;
    if (needed <= *capacity) return 1;
    next = *capacity < 16 ? 16 : *capacity * 2;
    while (next < needed) next *= 2;
    bigger = realloc(*items, (size_t)next * item_size);
    if (!bigger) return 0;
    *items = bigger;
    *capacity = next;
    return 1;
}

static int vantor2__grow_keys(vantor2_controllers *set) {
    int capacity = set->key_capacity, needed = set->key_count + 1;
    if (needed <= capacity) return 1;
    if (!vantor2__grow((void **)&set->times, &capacity, needed, sizeof(int))) return 0;
    capacity = set->key_capacity;
    if (!vantor2__grow((void **)&set->values, &capacity, needed, sizeof(double))) return 0;
    capacity = set->key_capacity;
    if (!vantor2__grow((void **)&set->eases, &capacity, needed, 1)) return 0;
    set->key_capacity = capacity;
    return 1;
}

static void vantor2__clear(vantor2_controllers *set) {
    int i;
    for (i = 0; i < set->track_count; ++i) free(set->tracks[i].name);
    set->track_count = 0;
    set->key_count = 0;
}

static int vantor2__find(const vantor2_controllers *set, const char *name) {
    int i;
    for (i = 0; i < set->track_count; ++i)
        if (strcmp(set->tracks[i].name, name) == 0) return i;
    return -1;
}

static int vantor2__name_char(char c) {
    return vantor2__is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' ||
           c == '-';
}

/* Ends the current track: one without keys is a problem, and is dropped. */
static void vantor2__end_track(vantor2_controllers *set) {
    vantor2__track_data *track;
    if (set->track_count == 0) return;
    track = &set->tracks[set->track_count - 1];
    if (track->count > 0) return;
    vantor2__problem(set, track->line, "expected a key below the track", track->name, strlen(track->name));
    free(track->name);
    set->track_count--;
}

/* The next word of [*at, end), moving *at past it and the blanks after it. */
static const char *vantor2__word(const char **at, const char *end, size_t *size) {
    const char *start = *at;
    while (*at < end && !vantor2__is_blank(**at)) ++*at;
    *size = (size_t)(*at - start);
    while (*at < end && vantor2__is_blank(**at)) ++*at;
    return start;
}

/* One line, its blanks and comment already cut off. `state`: 0 before the first track line, 1
   while keys belong to a track, 2 after a track line that was refused (its keys are skipped
   quietly: the track line's problem says it all). */
static void vantor2__line(vantor2_controllers *set, int number, const char *at, const char *end, int *state) {
    const char *line = at, *word;
    size_t size;
    vantor2__track_data *track;
    int ms;
    double value;
    vantor2_ease ease = VANTOR2_LINEAR;
    const char *problem;

    word = vantor2__word(&at, end, &size);
    if (size == 5 && memcmp(word, "track", 5) == 0) {
        const char *name = vantor2__word(&at, end, &size);
        size_t i;
        int valid = size > 0 && at == end;
        vantor2__end_track(set);
        *state = 2;
        for (i = 0; i < size; ++i) valid = valid && vantor2__name_char(name[i]);
        if (!valid) {
            vantor2__problem(set, number, "expected 'track NAME', the name of letters, digits, '_', '.' and '-'",
                             line, (size_t)(end - line));
            return;
        }
        {
            char *copy = (char *)malloc(size + 1);
            if (!copy) return;
            memcpy(copy, name, size);
            copy[size] = '\0';
            if (vantor2__find(set, copy) >= 0) {
                vantor2__problem(set, number, "expected each track once", copy, size);
                free(copy);
                return;
            }
            if (!vantor2__grow((void **)&set->tracks, &set->track_capacity, set->track_count + 1,
                               sizeof(vantor2__track_data))) {
                free(copy);
                return;
            }
            track = &set->tracks[set->track_count++];
            track->name = copy;
            track->line = number;
            track->first = set->key_count;
            track->count = 0;
            *state = 1;
        }
        return;
    }
    if (*state != 1) {
        if (*state == 0)
            vantor2__problem(set, number, "expected 'track NAME' before the first key", line, (size_t)(end - line));
        return;
    }
    track = &set->tracks[set->track_count - 1];
    problem = vantor2__time(word, size, &ms);
    if (problem) {
        vantor2__problem(set, number, problem, word, size);
        return;
    }
    if (track->count > 0 && ms <= set->times[set->key_count - 1]) {
        vantor2__problem(set, number, "expected a time after the key before it", word, size);
        return;
    }
    word = vantor2__word(&at, end, &size);
    if (!vantor2__number(word, size, &value)) {
        vantor2__problem(set, number, "expected a decimal number after the time", word, size);
        return;
    }
    if (at < end) {
        word = vantor2__word(&at, end, &size);
        if (size == 4 && memcmp(word, "step", 4) == 0) ease = VANTOR2_STEP;
        else if (size == 6 && memcmp(word, "linear", 6) == 0) ease = VANTOR2_LINEAR;
        else if (size == 6 && memcmp(word, "smooth", 6) == 0) ease = VANTOR2_SMOOTH;
        else if (size == 4 && memcmp(word, "ramp", 4) == 0) ease = VANTOR2_RAMP;
        else {
            vantor2__problem(set, number, "expected step, linear, smooth or ramp after the value", word, size);
            return;
        }
        if (at < end) {
            vantor2__problem(set, number, "expected the end of the key", at, (size_t)(end - at));
            return;
        }
    }
    if (!vantor2__grow_keys(set)) return;
    set->times[set->key_count] = ms;
    set->values[set->key_count] = value;
    set->eases[set->key_count] = (unsigned char)ease;
    set->key_count++;
    track->count++;
}

static char vantor2__lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

/* Edits between two names (a byte put in, left out or changed, two neighbours swapped), ASCII
   case ignored; anything past 2 is 3. Names longer than 255 bytes count as far from all. */
static int vantor2__distance(const char *a, const char *b) {
    int rows[3][257], *before = rows[0], *row = rows[1], *next = rows[2];
    const int m = (int)strlen(a), n = (int)strlen(b);
    int i, j;
    if (m > 255 || n > 255 || m - n > 2 || n - m > 2) return 3;
    for (j = 0; j <= n; ++j) row[j] = j;
    for (i = 1; i <= m; ++i) {
        int best;
        next[0] = best = i;
        for (j = 1; j <= n; ++j) {
            int d = row[j - 1] + (vantor2__lower(a[i - 1]) == vantor2__lower(b[j - 1]) ? 0 : 1);
            if (row[j] + 1 < d) d = row[j] + 1;
            if (next[j - 1] + 1 < d) d = next[j - 1] + 1;
            if (i > 1 && j > 1 && vantor2__lower(a[i - 1]) == vantor2__lower(b[j - 2]) &&
                vantor2__lower(a[i - 2]) == vantor2__lower(b[j - 1]) && before[j - 2] + 1 < d)
                d = before[j - 2] + 1;
            next[j] = d;
            if (d < best) best = d;
        }
        if (best > 2) return 3;
        {
            int *free_row = before;
            before = row;
            row = next;
            next = free_row;
        }
    }
    return row[n] < 3 ? row[n] : 3;
}

/* The track of the file read last whose name is closest to `name`: at most two edits, and
   fewer than half as many as `name` has bytes (one letter is one edit from every other); the
   first of equals. NULL when none is close. */
static const char *vantor2__closest(const vantor2_controllers *set, const char *name) {
    const char *closest = NULL;
    const int length = (int)strlen(name);
    int fewest = 3, i;
    for (i = 0; i < set->track_count; ++i) {
        const int d = vantor2__distance(name, set->tracks[i].name);
        if (d > 0 && d * 2 >= length) continue;
        if (d < fewest) {
            fewest = d;
            closest = set->tracks[i].name;
        }
    }
    return closest;
}

/* The program running the plug-in names the script line whose ExecuteDLL is in progress through
   a function of its own (vantor2_plugin.h, VANTOR2_LINE_PLACE); NULL where it has none. */
typedef int (*vantor2__line_place_fn)(char *out, size_t size);
static vantor2__line_place_fn vantor2__line_place(void) {
    static int looked;
    static vantor2__line_place_fn place;
    if (!looked) {
        looked = 1;
#ifdef _WIN32
        place = (vantor2__line_place_fn)(void (*)(void))GetProcAddress(GetModuleHandleA(NULL), "vantor2_line_place");
#else
        {
            void *program = dlopen(NULL, RTLD_LAZY), *found = NULL;
            if (program) {
                found = dlsym(program, "vantor2_line_place");
                dlclose(program);
            }
            if (found) memcpy(&place, &found, sizeof place); /* ISO C has no object-to-function cast */
        }
#endif
    }
    return place;
}

/* Appends `size` bytes of `text` to `out` (of `room` bytes, `*at` used), quoted, cut after 60
   bytes with "...", bytes outside printable ASCII as \xNN. */
static void vantor2__quote(char *out, size_t room, size_t *at, const char *text, size_t size) {
    size_t i;
    if (*at + 80 * 4 + 8 > room) return;
    out[(*at)++] = '\'';
    for (i = 0; i < size && i < 60; ++i) {
        unsigned char c = (unsigned char)text[i];
        if (c >= 0x20 && c < 0x7F) out[(*at)++] = (char)c;
        else *at += (size_t)snprintf(out + *at, 8, "\\x%02X", c);
    }
    if (size > 60) {
        memcpy(out + *at, "...", 3);
        *at += 3;
    }
    out[(*at)++] = '\'';
    out[*at] = '\0';
}

/* 1 when [text, end) is a whole decimal number; *value set. */
static int vantor2__index(const char *text, const char *end, long *value) {
    long v = 0;
    if (text == end || end - text > 9) return 0;
    for (; text < end; ++text) {
        if (!vantor2__is_digit(*text)) return 0;
        v = v * 10 + (*text - '0');
    }
    *value = v;
    return 1;
}

/* How reports name the line that asks for a track, or NULL when nothing names it: the place the
   program gives, then the line's arguments from `text` (what ExecuteDLL received) when given;
   without a place, the arguments with the scene and layer. */
static char *vantor2__asker(const char *text) {
    char out[900], place[400];
    size_t at = 0;
    const vantor2__line_place_fn ask = vantor2__line_place();
    int placed = ask && ask(place, sizeof place) == 1 && place[0];
    long scene = -1, layer = -1;
    const char *args_end = text ? text + strlen(text) : NULL;
    char *copy;
    if (!placed && !text) return NULL;
    if (text) { /* "ARGS,SCENE,LAYER": the two numbers taken off the end */
        const char *last = NULL, *before = NULL, *c;
        for (c = text; c < args_end; ++c)
            if (*c == ',') {
                before = last;
                last = c;
            }
        if (before && vantor2__index(last + 1, args_end, &layer) && vantor2__index(before + 1, last, &scene))
            args_end = before;
        else
            scene = layer = -1;
    }
    place[sizeof place - 1] = '\0';
    if (placed) at = (size_t)snprintf(out, sizeof out, "%s: the line", place);
    else at = (size_t)snprintf(out, sizeof out, "the line");
    if (at >= sizeof out) at = sizeof out - 1;
    if (text) {
        out[at++] = ' ';
        vantor2__quote(out, sizeof out, &at, text, (size_t)(args_end - text));
        if (!placed && scene >= 0 && at + 40 < sizeof out)
            at += (size_t)snprintf(out + at, 40, " of scene %ld, layer %ld", scene, layer);
    }
    copy = (char *)malloc(at + 1);
    if (copy) memcpy(copy, out, at + 1);
    return copy;
}

/* Points every handle at the track of its name in what was just read, reporting those the
   file lacks once. */
static void vantor2__attach(vantor2_controllers *set, vantor2_track *handle) {
    int index = vantor2__find(set, handle->name);
    handle->cursor = 0;
    if (index < 0) {
        handle->count = 0;
        if (!handle->reported) {
            char message[1024], hint[300] = "";
            const char *closest = vantor2__closest(set, handle->name);
            const char *path = set->path ? set->path : "?";
            if (closest) snprintf(hint, sizeof hint, "; did you mean '%.200s'?", closest);
            if (handle->asker)
                snprintf(message, sizeof message, "%s names the track '%.200s', which %.200s lacks (it reads as 0)%s",
                         handle->asker, handle->name, path, hint);
            else
                snprintf(message, sizeof message, "%.200s: no track '%.200s', it reads as 0%s", path, handle->name,
                         hint);
            handle->reported = 1;
            vantor2__say(set, 0, message);
        }
        return;
    }
    handle->times = set->times + set->tracks[index].first;
    handle->values = set->values + set->tracks[index].first;
    handle->eases = set->eases + set->tracks[index].first;
    handle->count = set->tracks[index].count;
}

vantor2_controllers *vantor2_controllers_create(void) {
    return (vantor2_controllers *)calloc(1, sizeof(vantor2_controllers));
}

void vantor2_controllers_destroy(vantor2_controllers *set) {
    vantor2_track *handle;
    if (!set) return;
    vantor2__clear(set);
    while ((handle = set->handles) != NULL) {
        set->handles = handle->next;
        free(handle->asker);
        free(handle);
    }
    free(set->tracks);
    free(set->times);
    free(set->values);
    free(set->eases);
    free(set->path);
    free(set);
}

void vantor2_controllers_set_report(vantor2_controllers *set, vantor2_report_fn report, void *user) {
    if (!set) return;
    set->report = report;
    set->user = user;
}

int vantor2_controllers_read_text(vantor2_controllers *set, const char *text, size_t size, const char *name) {
    const char *at = text, *end = text + size;
    int number = 0, state = 0;
    vantor2_track *handle;
    char *path;
    if (!set) return -1;
    path = (char *)malloc(strlen(name ? name : "") + 1);
    if (path) strcpy(path, name ? name : "");
    free(set->path);
    set->path = path;
    set->problems = 0;
    vantor2__clear(set);
    while (at < end) {
        const char *line_end = (const char *)memchr(at, '\n', (size_t)(end - at));
        const char *stop, *start = at;
        if (!line_end) line_end = end;
        ++number;
        at = line_end < end ? line_end + 1 : end;
        stop = (const char *)memchr(start, '#', (size_t)(line_end - start));
        if (!stop) stop = line_end;
        while (start < stop && vantor2__is_blank(*start)) ++start;
        while (stop > start && (vantor2__is_blank(stop[-1]) || stop[-1] == '\r')) --stop;
        if (start < stop) vantor2__line(set, number, start, stop, &state);
    }
    vantor2__end_track(set);
    for (handle = set->handles; handle; handle = handle->next) {
        handle->reported = 0;
        vantor2__attach(set, handle);
    }
    return set->problems;
}

int vantor2_controllers_read(vantor2_controllers *set, const char *path) {
    FILE *file;
    char *text = NULL;
    size_t size = 0, capacity = 0, got;
    int problems;
    if (!set || !path) return -1;
    file = fopen(path, "rb");
    if (!file) {
        if (errno == ENOENT) return vantor2_controllers_read_text(set, "", 0, path);
        {
            char message[400];
            snprintf(message, sizeof message, "%.300s: %s", path, strerror(errno));
            vantor2_controllers_read_text(set, "", 0, path);
            vantor2__say(set, 0, message);
        }
        return -1;
    }
    for (;;) {
        if (size + 65536 > capacity) {
            const size_t wanted = (size + 65536) * 2;
            char *bigger = (char *)realloc(text, wanted);
            if (!bigger) break; /* what was read so far is read */
            text = bigger;
            capacity = wanted;
        }
        got = fread(text + size, 1, capacity - size, file);
        size += got;
        if (got == 0) break;
    }
    fclose(file);
    problems = vantor2_controllers_read_text(set, text ? text : "", size, path);
    free(text);
    return problems;
}

vantor2_track *vantor2_controllers_track_for(vantor2_controllers *set, const char *name, const char *text) {
    vantor2_track *handle;
    size_t size;
    if (!set || !name) return NULL;
    for (handle = set->handles; handle; handle = handle->next)
        if (strcmp(handle->name, name) == 0) return handle;
    size = strlen(name);
    handle = (vantor2_track *)calloc(1, sizeof(vantor2_track) + size);
    if (!handle) return NULL;
    memcpy(handle->name, name, size + 1);
    handle->asker = vantor2__asker(text);
    handle->set = set;
    handle->next = set->handles;
    set->handles = handle;
    vantor2__attach(set, handle);
    return handle;
}

vantor2_track *vantor2_controllers_track(vantor2_controllers *set, const char *name) {
    return vantor2_controllers_track_for(set, name, NULL);
}

double vantor2_track_value(vantor2_track *track, double ms) {
    const int *times;
    int n, i;
    double v0, v1, u, w, d;
    if (!track || track->count == 0) return 0.0;
    times = track->times;
    n = track->count;
    if (!(ms > times[0])) return track->values[0]; /* also NaN */
    if (ms >= times[n - 1]) return track->values[n - 1];
    /* Here n >= 2 and times[0] < ms < times[n-1]: find i with times[i] <= ms < times[i+1],
       searching forward from the cursor in growing steps (a frame usually moves zero or one
       key), or the whole track for a step back. */
    i = VANTOR2_CURSOR_LOAD(&track->cursor);
    if (i < 0 || i > n - 2) i = 0;
    if (times[i + 1] <= ms || times[i] > ms) {
        int low = 0, high = n - 2, step = 1;
        if (times[i] <= ms) {
            low = i + 1; /* times[low] <= ms */
            while (low + step <= n - 2 && times[low + step] <= ms) {
                low += step;
                step *= 2;
            }
            if (low + step - 1 < high) high = low + step - 1;
        }
        while (low < high) {
            int middle = low + (high - low + 1) / 2;
            if (times[middle] <= ms) low = middle;
            else high = middle - 1;
        }
        i = low;
    }
    VANTOR2_CURSOR_STORE(&track->cursor, i);
    v0 = track->values[i];
    v1 = track->values[i + 1];
    u = (ms - times[i]) / ((double)times[i + 1] - times[i]);
    switch (track->eases[i]) {
        case VANTOR2_STEP: return v0;
        case VANTOR2_SMOOTH: w = u * u * (3.0 - 2.0 * u); break;
        case VANTOR2_RAMP: w = u * u; break;
        default: w = u; break;
    }
    d = v1 - v0;
    if (isfinite(d)) return v0 + d * w;
    /* Keys of opposite signs near the largest double: their difference overflows, and inf * 0
       would make the key's own time NaN. Weighting each key cannot overflow. */
    return v0 * (1.0 - w) + v1 * w;
}

int vantor2_controllers_count(const vantor2_controllers *set) { return set ? set->track_count : 0; }

const char *vantor2_controllers_name(const vantor2_controllers *set, int index) {
    return set && index >= 0 && index < set->track_count ? set->tracks[index].name : NULL;
}

int vantor2_controllers_line(const vantor2_controllers *set, int index) {
    return set && index >= 0 && index < set->track_count ? set->tracks[index].line : 0;
}

int vantor2_controllers_key_count(const vantor2_controllers *set, int index) {
    return set && index >= 0 && index < set->track_count ? set->tracks[index].count : 0;
}

vantor2_key vantor2_controllers_key(const vantor2_controllers *set, int index, int key) {
    vantor2_key out;
    out.time_ms = 0;
    out.value = 0.0;
    out.ease = VANTOR2_LINEAR;
    if (set && index >= 0 && index < set->track_count && key >= 0 && key < set->tracks[index].count) {
        int at = set->tracks[index].first + key;
        out.time_ms = set->times[at];
        out.value = set->values[at];
        out.ease = (vantor2_ease)set->eases[at];
    }
    return out;
}

int vantor2_controllers_parse_time(const char *text, size_t size, int *ms, const char **problem) {
    const char *found = vantor2__time(text ? text : "", text ? size : 0, ms);
    if (problem) *problem = found;
    return found == NULL;
}

#endif /* VANTOR2_CONTROLLERS_IMPLEMENTED */
#endif /* VANTOR2_CONTROLLERS_IMPLEMENTATION */
