/* plugin_args.h: reading the texts the player hands to the example plug-ins.

       PluginArgs a;
       float v[3];
       if (!plugin_args_parse(&a, text) || a.count != 3 || !plugin_args_floats(&a, 0, v, 3))
           return;                          // malformed line: draw nothing

   ExecuteDLL receives the script line's arguments followed by ",scene,layer". parse() takes the
   last two fields off as the scene and layer and splits the rest at commas into at most
   PLUGIN_ARGS_MAX fields; blanks around a field are dropped. Every reader is strict: a field
   that is not wholly a number, or one beyond a million, counts as malformed, so a typo in a demo file draws nothing
   instead of drawing something odd. */
#ifndef PLUGIN_ARGS_H
#define PLUGIN_ARGS_H

#define PLUGIN_ARGS_MAX 16
#define PLUGIN_ARGS_TEXT 1024

typedef struct {
    char buf[PLUGIN_ARGS_TEXT];  /* the fields, cut apart */
    char line[PLUGIN_ARGS_TEXT]; /* the arguments as written, for plugin_args_rest */
    char *field[PLUGIN_ARGS_MAX];
    const char *text; /* the text parsed, the caller's: valid while it is */
    int count; /* fields before the scene and layer */
    int scene;
    int layer;
} PluginArgs;

/* 1 when the text ends with ",scene,layer" and what stands before fits; 0 otherwise. */
int plugin_args_parse(PluginArgs *a, const char *text);
/* 1 when fields first .. first+n-1 all exist and are finite numbers, or "@name", the value of
   the controller track `name` at the demo time (plugin_tracks.h), stored in out. */
int plugin_args_floats(const PluginArgs *a, int first, float *out, int n);
/* The arguments as written from field 'first' to the end, commas included (free text such as a
   message line), or NULL when there is no such field. */
const char *plugin_args_rest(const PluginArgs *a, int first);

/* Readers for the other texts: the demo time "1234" and the block info "start,end,time". */
int plugin_read_int(const char *text, long *out);
int plugin_read_block(const char *text, long *start, long *end, long *time);

#endif
