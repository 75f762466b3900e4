/*
 * Parses the comma-separated texts the player passes to a plug-in. plugin_args_parse copies the
 * text, takes off scene and layer and cuts the rest into fields. plugin_args_floats and
 * plugin_args_rest read from that result, so it must have returned 1 first.
 */
#include "plugin_args.h"
#include "plugin_tracks.h"

#include <errno.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

static char *trim(char *s) {
    while (*s == ' ' || *s == '\t') ++s;
    size_t n = strlen(s);
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t')) s[--n] = '\0';
    return s;
}

/* Whole-field integer: optional sign and digits, nothing else. */
static int read_long(const char *s, long *out) {
    char *end;
    /* strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good
       number. */
    errno = 0;
    long v = strtol(s, &end, 10);
    if (end == s || *end != '\0' || errno == ERANGE) return 0;
    *out = v;
    return 1;
}

int plugin_read_int(const char *text, long *out) {
    char buf[64];
    if (!text || strlen(text) >= sizeof buf) return 0;
    strcpy(buf, text);
    return read_long(trim(buf), out);
}

int plugin_read_block(const char *text, long *start, long *end, long *time) {
    char buf[128];
    if (!text || strlen(text) >= sizeof buf) return 0;
    strcpy(buf, text);
    char *b = strchr(buf, ',');
    char *c = b ? strchr(b + 1, ',') : NULL;
    /* Exactly two commas are accepted, and the outputs are written only once all three numbers
       have parsed. */
    if (!c || strchr(c + 1, ',')) return 0;
    *b = *c = '\0';
    long s, e, t;
    if (!read_long(trim(buf), &s) || !read_long(trim(b + 1), &e) || !read_long(trim(c + 1), &t))
        return 0;
    *start = s;
    *end = e;
    *time = t;
    return 1;
}

int plugin_args_parse(PluginArgs *a, const char *text) {
    a->count = 0;
    a->text = text;
    if (!text || strlen(text) >= sizeof a->buf) return 0;
    strcpy(a->buf, text);

    /* The player appends ",scene,layer": take them off from the end. */
    long scene, layer;
    /* Cut from the end, layer first: "7,8,2,5" gives layer 5, then scene 2, and leaves "7,8". Two
       commas are the minimum, so "2,5" fails while ",2,5" is an empty argument list. */
    char *comma = strrchr(a->buf, ',');
    if (!comma || !read_long(trim(comma + 1), &layer)) return 0;
    *comma = '\0';
    comma = strrchr(a->buf, ',');
    if (!comma || !read_long(trim(comma + 1), &scene)) return 0;
    *comma = '\0';
    a->scene = (int)scene;
    a->layer = (int)layer;
    /* Copied before the splitting below overwrites the commas, which plugin_args_rest must still
       return. */
    strcpy(a->line, a->buf);

    char *p = a->buf;
    for (;;) {
        if (a->count == PLUGIN_ARGS_MAX) return 0;
        char *next = strchr(p, ',');
        if (next) *next = '\0';
        /* Fields point into this struct's own buf, so a plain copy of the struct would still refer
           to the original. */
        a->field[a->count++] = trim(p);
        if (!next) break;
        p = next + 1;
    }
    /* An empty argument list is one empty field: no arguments at all. */
    if (a->count == 1 && a->field[0][0] == '\0') a->count = 0;
    return 1;
}

int plugin_args_floats(const PluginArgs *a, int first, float *out, int n) {
    if (first < 0 || n < 0 || first + n > a->count) return 0;
    for (int i = 0; i < n; ++i) {
        const char *s = a->field[first + i];
        char *end;
        if (s[0] == '@') {
            if (!plugin_track_value(s + 1, a->text, &out[i])) return 0;
            continue;
        }
        double v = strtod(s, &end);
        if (end == s || *end != '\0' || !isfinite(v) || fabs(v) > 1e6) return 0;
        out[i] = (float)v;
    }
    return 1;
}

const char *plugin_args_rest(const PluginArgs *a, int first) {
    if (first < 0 || first >= a->count) return NULL;
    /* Trimming only moves a field's start forward, so its offset in buf is its place in line. */
    return a->line + (a->field[first] - a->buf);
}
