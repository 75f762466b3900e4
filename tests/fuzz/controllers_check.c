/*
 * Puts a text through the controller library and returns the first broken rule as a message, or
 * NULL. The define stands before the include so that the library's bodies are built here, which
 * also brings the vantor2__ functions the checks call into reach. A reading feeds on_report, which
 * tests each problem as it arrives; the tracks' structure is checked next, because the value
 * checks rely on keys being present and in order. Values recorded in the forward pass are the
 * reference for the backward pass and the second reading. Message and recorded values are static,
 * so calls must not overlap.
 */
#define VANTOR2_CONTROLLERS_IMPLEMENTATION
#include "vantor2_controllers.h"

#include "controllers_check.h"

#include <float.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char *const kName = "data/controllers.txt";
/* One buffer for every message: a later failure overwrites an earlier one, and the text outlives
   the set it describes. */
static char g_broken[640];

/* The count starts afresh with each reading, while the line total and the first broken rule last
   for the whole check. */
typedef struct reports {
    int count;
    int lines; /* of the text */
    const char *broken;
} reports;

/* Copies the detail, cut at 500 bytes, so a track's name may be passed even though the set is
   destroyed before the message is read. */
static const char *fail(const char *what, const char *detail) {
    snprintf(g_broken, sizeof g_broken, "%s%s%.500s", what, detail ? ": " : "", detail ? detail : "");
    return g_broken;
}

static void on_report(void *user, int line, const char *message) {
    reports *r = (reports *)user;
    char start[64];
    size_t n = strlen(kName);
    /* A track looked up that the file lacks is said too, at no line; it is no problem of the
       reading. */
    if (line > 0) r->count++;
    /* The first failure stays: another call of fail would rewrite the buffer that r->broken points
       to. */
    if (r->broken) return;
    if (strchr(message, '\n') || strchr(message, '\r')) r->broken = fail("a problem of more than one line", message);
    else if (strncmp(message, kName, n) != 0 || message[n] != ':') r->broken = fail("a problem that does not name the file", message);
    else if (line < 0 || line > r->lines || (line == 0 && !strstr(message, ": no track '"))) r->broken = fail("a problem at a line outside the text", message);
    else if (line > 0) {
        snprintf(start, sizeof start, "%s:%d: ", kName, line);
        if (strncmp(message, start, strlen(start)) != 0) r->broken = fail("a problem whose text names another line", message);
    }
}

/* Reads the text; the problems counted must be the ones reported. */
static const char *read_text(vantor2_controllers *set, reports *r, const char *text, size_t size) {
    int problems;
    r->count = 0;
    problems = vantor2_controllers_read_text(set, text, size, kName);
    /* A malformed report comes before a wrong count, being the more exact finding. */
    if (r->broken) return r->broken;
    if (problems != r->count) return fail("the count of problems is not the count reported", NULL);
    return NULL;
}

static int is_name(const char *name) {
    size_t i, n = strlen(name);
    if (n == 0) return 0;
    for (i = 0; i < n; ++i)
        if (!vantor2__name_char(name[i])) return 0;
    return 1;
}

/* The times each track is evaluated at, in increasing order where they are finite. */
static size_t times_of(const vantor2_controllers *set, int track, double *out, size_t room) {
    /* The ends of the 32-bit range, one step beyond them, and the ends of double: times no int can
       hold must still be answered. */
    static const double kBefore[] = {-HUGE_VAL, -DBL_MAX, -2147483648.0 - 1.0, -2147483648.0};
    static const double kAfter[] = {2147483647.0, 2147483647.0 + 1.0, DBL_MAX, HUGE_VAL};
    int k, keys = vantor2_controllers_key_count(set, track);
    size_t n = 0, i;
    for (i = 0; i < 4 && n < room; ++i) out[n++] = kBefore[i];
    /* Up to four times a key: keys at 1000 and 2000 give 999.5, 1000, 1000.25 and 1500 for the
       first. With room for 260, 63 keys just fit: 4 + 62 * 4 + 3 + 4 + 1. With more, the room
       tests cut the list short. */
    for (k = 0; k < keys && n + 4 <= room; ++k) {
        const double t = vantor2_controllers_key(set, track, k).time_ms;
        out[n++] = t - 0.5;
        out[n++] = t;
        out[n++] = t + 0.25;
        if (k + 1 < keys) out[n++] = (t + vantor2_controllers_key(set, track, k + 1).time_ms) / 2.0;
    }
    for (i = 0; i < 4 && n < room; ++i) out[n++] = kAfter[i];
    if (n < room) out[n++] = NAN;
    return n;
}

/* Where the value at `ms` must lie: exactly a key's value at or outside the keys, between the
   two keys around it inside them (with the rounding of one interpolation). */
static const char *check_value(const vantor2_controllers *set, int track, double ms, double v) {
    /* Needs at least one key and increasing times, both established by check before it calls this. */
    int keys = vantor2_controllers_key_count(set, track), k;
    vantor2_key first = vantor2_controllers_key(set, track, 0), last = vantor2_controllers_key(set, track, keys - 1);
    if (!(ms > first.time_ms)) return v == first.value ? NULL : fail("a value before the first key that is not its value", NULL);
    /* Past this test ms lies before the last key, so there are two keys or more and the search
       ends below the last one, leaving low + 1 a valid index. */
    if (ms >= last.time_ms) return v == last.value ? NULL : fail("a value after the last key that is not its value", NULL);
    {
        /* The last key at or before ms, by halving: tracks may hold many keys. */
        int low = 0, high = keys - 1;
        vantor2_key a, b;
        double lo, hi, slack;
        while (low < high) {
            /* Rounds up so that the range shrinks each time: with low 0 and high 1 it tries key 1,
               where rounding down would try key 0 for ever. */
            k = low + (high - low + 1) / 2;
            if (vantor2_controllers_key(set, track, k).time_ms <= ms) low = k;
            else high = k - 1;
        }
        a = vantor2_controllers_key(set, track, low);
        b = vantor2_controllers_key(set, track, low + 1);
        lo = a.value < b.value ? a.value : b.value;
        hi = a.value < b.value ? b.value : a.value;
        /* Scales with the larger magnitude: between 1 and 100 the slack is about 9e-14, and
           between two zeros it is none. */
        slack = (fabs(lo) > fabs(hi) ? fabs(lo) : fabs(hi)) * 4 * DBL_EPSILON;
        /* No slack at a key itself: the value must be exact there. */
        if (ms == a.time_ms && v != a.value) return fail("a value at a key that is not the key's", NULL);
        /* Written as a negation so that a NaN value, for which both comparisons are false, is
           refused as well. */
        if (!(v >= lo - slack && v <= hi + slack)) {
            char detail[160];
            snprintf(detail, sizeof detail, "%.17g at %.17g ms, between keys %.17g and %.17g", v, ms, a.value, b.value);
            return fail("a value outside the two keys around it", detail);
        }
        return NULL;
    }
}

/* What the forward pass asked and got for one track, kept so that later passes can repeat it
   through the same handle. */
typedef struct evaluation {
    vantor2_track *handle;
    size_t count;
    double times[260];
    double values[260];
} evaluation;

enum { kMaxChecked = 64 }; /* tracks evaluated in full; the rest once */

static const char *check(const uint8_t *data, size_t size) {
    /* Static because 64 of these take roughly 267 KB, much for a stack. Entries are filled before
       they are read, so an earlier input's leftovers do not matter. */
    static evaluation evals[kMaxChecked];
    const char *text = (const char *)data, *broken = NULL;
    reports r = {0, 1, NULL};
    vantor2_controllers *set;
    vantor2_track *missing;
    int tracks, t;
    size_t i;

    /* Counting starts at 1, so "a\nb" has two lines and an empty text has one. */
    for (i = 0; i < size; ++i) r.lines += text[i] == '\n';
    set = vantor2_controllers_create();
    if (!set) return fail("no set", NULL);
    /* Set before the first reading, as problems reported with no callback in place would be
       missing from the count. */
    vantor2_controllers_set_report(set, on_report, &r);
    if ((broken = read_text(set, &r, text, size)) != NULL) goto done;

    tracks = vantor2_controllers_count(set);
    for (t = 0; t < tracks; ++t) {
        const char *name = vantor2_controllers_name(set, t);
        int k, keys = vantor2_controllers_key_count(set, t), line = vantor2_controllers_line(set, t);
        if (!name || !is_name(name)) { broken = fail("a track without a well-formed name", name); goto done; }
        if (keys < 1) { broken = fail("a track without keys", name); goto done; }
        if (line < 1 || line > r.lines) { broken = fail("a track at a line outside the text", name); goto done; }
        /* Looking a name up must lead back to the same index; of two tracks sharing a name, at
           least one would find the other. */
        if (vantor2__find(set, name) != t) { broken = fail("a track name twice", name); goto done; }
        for (k = 0; k < keys; ++k) {
            vantor2_key key = vantor2_controllers_key(set, t, k);
            if (!isfinite(key.value)) { broken = fail("a key whose value is not finite", name); goto done; }
            if ((int)key.ease < 0 || (int)key.ease > 3) { broken = fail("a key with an ease of no name", name); goto done; }
            if (k > 0 && key.time_ms <= vantor2_controllers_key(set, t, k - 1).time_ms) {
                broken = fail("keys whose times do not increase", name);
                goto done;
            }
        }
    }

    /* Forwards, then backwards: the same values, each where it must be. */
    for (t = 0; t < tracks && t < kMaxChecked; ++t) {
        evaluation *e = &evals[t];
        e->handle = vantor2_controllers_track(set, vantor2_controllers_name(set, t));
        e->count = times_of(set, t, e->times, sizeof e->times / sizeof e->times[0]);
        for (i = 0; i < e->count; ++i) {
            e->values[i] = vantor2_track_value(e->handle, e->times[i]);
            if (!isnan(e->times[i]) && (broken = check_value(set, t, e->times[i], e->values[i])) != NULL) goto done;
            /* NaN lies neither before nor after any key, so it has a rule of its own: the first
               key's value. */
            if (isnan(e->times[i]) && e->values[i] != vantor2_controllers_key(set, t, 0).value) {
                broken = fail("a value at NaN that is not the first key's", NULL);
                goto done;
            }
        }
    }
    for (t = tracks < kMaxChecked ? tracks : kMaxChecked; t-- > 0;) {
        evaluation *e = &evals[t];
        /* The index is unsigned, so it is tested before it is decremented; the loop still reaches
           0 and does not wrap inside the body. */
        for (i = e->count; i-- > 0;)
            if (vantor2_track_value(e->handle, e->times[i]) != e->values[i]) {
                broken = fail("a value that depends on the evaluations before it", vantor2_controllers_name(set, t));
                goto done;
            }
    }
    for (; t < tracks; ++t) (void)vantor2_track_value(vantor2_controllers_track(set, vantor2_controllers_name(set, t)), 0.0);
    missing = vantor2_controllers_track(set, "no.such-track_");
    /* The text may itself hold a track of this name, so 0 is demanded only when the lookup finds
       none. */
    if (vantor2__find(set, "no.such-track_") < 0 && vantor2_track_value(missing, 1000.0) != 0.0) {
        broken = fail("a missing track that is not 0", NULL);
        goto done;
    }

    /* The same text again: every handle follows, with the same values. */
    if ((broken = read_text(set, &r, text, size)) != NULL) goto done;
    /* Comes before the values, since the loop below runs over the first reading's number of
       tracks. */
    if (vantor2_controllers_count(set) != tracks) { broken = fail("the same text read again holds other tracks", NULL); goto done; }
    for (t = 0; t < tracks && t < kMaxChecked; ++t) {
        evaluation *e = &evals[t];
        for (i = 0; i < e->count; ++i)
            if (vantor2_track_value(e->handle, e->times[i]) != e->values[i]) {
                broken = fail("the same text read again gives other values", vantor2_controllers_name(set, t));
                goto done;
            }
    }

    /* Nothing: every handle reads 0. */
    if ((broken = read_text(set, &r, "", 0)) != NULL) goto done;
    /* The old number of tracks is used on purpose: the set is empty by now, but the handles taken
       from it are still asked. */
    for (t = 0; t < tracks && t < kMaxChecked; ++t)
        if (vantor2_track_value(evals[t].handle, 1.0) != 0.0) {
            broken = fail("a handle that keeps a value after its track is gone", NULL);
            goto done;
        }

    /* The first word as a key's time: accepted, it reads back from its milliseconds. */
    {
        /* The word ends at a space, a newline, 64 bytes or the end of the input, which has no
           terminator to rely on. */
        size_t n = 0;
        int ms = 0, again = 0;
        const char *problem = NULL;
        while (n < size && n < 64 && text[n] != ' ' && text[n] != '\n') ++n;
        /* An accepted time is written out in milliseconds and parsed again: 1500 becomes "1500ms"
           and must give 1500. A refusal must explain itself with a text starting with "expected ". */
        if (vantor2_controllers_parse_time(text, n, &ms, &problem)) {
            char written[32];
            int length = snprintf(written, sizeof written, "%dms", ms);
            if (!vantor2_controllers_parse_time(written, (size_t)length, &again, &problem) || again != ms) {
                broken = fail("a time whose milliseconds do not read back", written);
                goto done;
            }
        } else if (!problem || strncmp(problem, "expected ", 9) != 0) {
            broken = fail("a time refused without saying what was expected", problem);
            goto done;
        }
    }

/* Success and failure both end here once the set exists, so it is destroyed exactly once; broken
   is NULL if nothing failed. */
done:
    vantor2_controllers_destroy(set);
    return broken;
}

/* The message returned stays readable until a later call fails and overwrites it; the caller must
   not free it. */
const char *vantor2_check_controllers(const uint8_t *data, size_t size) { return check(data, size); }
