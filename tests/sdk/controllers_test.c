/* The controller tracks' library, compiled into this C program as a plug-in compiles it: what each
   track evaluates to, what a file with errors says and keeps, unknown names, times that go back,
   a file read again under live handles. Prints "N passed, N failed"; exits 1 on a failure. */
#define VANTOR2_CONTROLLERS_IMPLEMENTATION
#include <vantor2/vantor2_controllers.h>

#include <math.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Plain counters without a lock, so CHECK belongs on the main thread. The worker threads below
   count their mismatches in their own Worker, and the main thread checks the sum after joining
   them. */
static int passed, failed;

/* Wrapped in do/while (0) so that a use with its semicolon is one statement, even under an if
   without braces. The condition is evaluated once, the message arguments only on a failure. A
   failed check does not leave the test: the lines after it still run, so they must not rely on it
   having held. */
#define CHECK(condition, ...)                                  \
    do {                                                       \
        if (condition) {                                       \
            ++passed;                                          \
        } else {                                               \
            ++failed;                                          \
            fprintf(stderr, "%s:%d: failed: ", __FILE__, __LINE__); \
            fprintf(stderr, __VA_ARGS__);                      \
            fputc('\n', stderr);                               \
        }                                                      \
    } while (0)

/* Every problem reported, one after another, each ending in a line feed. */
typedef struct Reports {
    /* Has to start as an empty string, because record finds the end with strlen; hence the {{0},
       0} at each declaration. */
    char text[4096];
    /* Counts on even when text is full, so the number of reports stays right where their wording
       is cut. */
    int count;
} Reports;

/* Appends "line|message" and a line feed at the current end of the text. snprintf gets only the
   room that is left: with 4095 characters stored it has one byte, writes the terminator alone and
   leaves the text as it was. */
static void record(void *user, int line, const char *message) {
    Reports *r = (Reports *)user;
    size_t used = strlen(r->text);
    snprintf(r->text + used, sizeof r->text - used, "%d|%s\n", line, message);
    r->count++;
}

/* The name given here is the one the expected messages spell out, so changing it means changing
   every "data/controllers.txt" in the tables below. */
static int read_text(vantor2_controllers *set, const char *text) {
    return vantor2_controllers_read_text(set, text, strlen(text), "data/controllers.txt");
}

static const char kTracks[] =
    "# every ease between two keys, then one key alone\n"
    "track glow\n"
    "  0s     0    step\n"
    "  1s     10   linear\n"
    "  2s     20   smooth   # ease in and out\n"
    "  3s     30   ramp\n"
    "  4s     40\n"
    "  4.5s   40   smooth\n"
    "  1:05   -2.5\n"
    "\n"
    "track camera.z\n"
    "\t250ms -5\n"
    "track fine_1-2\r\n"
    "  1400cs 1e-3\r\n"
    "  14001ms 0.001\r\n";

typedef struct Row {
    const char *track;
    double ms, value;
    const char *what;
} Row;

/* With t as the part of the span gone by, smooth is 3t² - 2t³ and ramp is t². At 2250 ms t is
   0.25, so smooth gives 0.1875 - 0.03125 = 0.15625 of the step from 20 to 30. The long span runs
   from 4500 to 65000 ms; its middle is 4500 + 30250 = 34750, where half of the fall from 40 to
   -2.5 gives 18.75. */
static const Row kRows[] = {
    {"glow", -1000, 0, "before the first key"},
    {"glow", 0, 0, "exactly at the first key"},
    {"glow", 999, 0, "step holds to the next key"},
    {"glow", 1000, 10, "exactly at a key after a step"},
    {"glow", 1250, 12.5, "linear"},
    {"glow", 2000, 20, "exactly at a key"},
    {"glow", 2250, 20 + 10 * 0.15625, "smooth, a quarter of the way"},
    {"glow", 2500, 25, "smooth, half way"},
    {"glow", 3500, 30 + 10 * 0.25, "ramp, half way"},
    {"glow", 3750, 30 + 10 * 0.5625, "ramp, three quarters"},
    {"glow", 4250, 40, "equal values on both sides"},
    {"glow", 34750, 40 - 42.5 * 0.5, "smooth, half way over a long span"},
    {"glow", 65000, -2.5, "the last key, written in minutes"},
    {"glow", 1e9, -2.5, "after the last key"},
    {"camera.z", -5, -5, "one key, before it"},
    {"camera.z", 250, -5, "one key, at it"},
    {"camera.z", 1e6, -5, "one key, after it"},
    {"fine_1-2", 14000.5, 0.001, "two keys of equal value one millisecond apart"},
    {"missing", 1000, 0, "a track the file lacks"},
};

static void evaluates_every_ease_and_both_ends(void) {
    vantor2_controllers *set = vantor2_controllers_create();
    Reports reports = {{0}, 0};
    size_t i;
    /* Set before reading, since problems are reported while the text is read and would otherwise
       go to standard error. */
    vantor2_controllers_set_report(set, record, &reports);
    CHECK(read_text(set, kTracks) == 0, "the file reads without problems: %s", reports.text);
    for (i = 0; i < sizeof kRows / sizeof kRows[0]; ++i) {
        const Row *row = &kRows[i];
        const double got = vantor2_track_value(vantor2_controllers_track(set, row->track), row->ms);
        /* The small tolerance allows for rounding, as the library and the table may reach a value
           by different steps. */
        CHECK(fabs(got - row->value) < 1e-12, "%s at %g ms (%s): %.17g, expected %.17g", row->track, row->ms,
              row->what, got, row->value);
    }
    /* Counted after a handle for "missing" was asked for: such a handle does not count as a track
       of the file. */
    CHECK(vantor2_controllers_count(set) == 3, "three tracks, found %d", vantor2_controllers_count(set));
    CHECK(vantor2_controllers_key_count(set, 0) == 7 && vantor2_controllers_line(set, 1) == 11,
          "glow has 7 keys, camera.z stands on line 11");
    {
        /* Key 6 is "1:05", that is 60000 + 5000 ms. It has no ease word, so this also pins down
           linear as the default. */
        const vantor2_key last = vantor2_controllers_key(set, 0, 6);
        CHECK(last.time_ms == 65000 && last.value == -2.5 && last.ease == VANTOR2_LINEAR, "the last key of glow");
        CHECK(vantor2_controllers_key(set, 2, 0).value == 1e-3, "1e-3 reads as the double 0.001");
    }
    CHECK(vantor2_track_value(NULL, 0) == 0, "no handle reads as 0");
    vantor2_controllers_destroy(set);
}

/* Every evaluation, in any order, gives what a plain search of the keys gives. */
static double by_search(const vantor2_controllers *set, int index, double ms) {
    /* The track needs at least one key, and index has to be a valid one: neither is checked here. */
    const int n = vantor2_controllers_key_count(set, index);
    int i;
    vantor2_key a, b;
    if (ms <= vantor2_controllers_key(set, index, 0).time_ms) return vantor2_controllers_key(set, index, 0).value;
    if (ms >= vantor2_controllers_key(set, index, n - 1).time_ms) return vantor2_controllers_key(set, index, n - 1).value;
    /* The empty loop walks to the last key at or before ms. It cannot run off the end: the check
       above has returned for times from the last key on, so the loop stops at i + 1 = n - 1 at the
       latest. */
    for (i = 0; vantor2_controllers_key(set, index, i + 1).time_ms <= ms; ++i) {
    }
    a = vantor2_controllers_key(set, index, i);
    b = vantor2_controllers_key(set, index, i + 1);
    /* Straight-line interpolation whatever ease the keys carry, so this is a reference for linear
       tracks only. For keys 0 ms and 40 ms with values 0 and 41, ms = 10 gives 0 + 41 * 10 / 40 =
       10.25. */
    return a.value + (b.value - a.value) * (ms - a.time_ms) / (b.time_ms - a.time_ms);
}

static void any_order_of_times_gives_the_same_values(void) {
    char text[40000];
    /* used adds up what snprintf returns, which is the length it wanted to write. That is the true
       end of the text only while everything fits: here 500 lines of at most 12 characters, far
       below the buffer's size. */
    size_t used = (size_t)snprintf(text, sizeof text, "track t\n");
    vantor2_controllers *set = vantor2_controllers_create();
    vantor2_track *t;
    int i, mismatches = 0;
    double ms = -100;
    /* A fixed seed gives the same times on every run, so a mismatch can be repeated. The
       arithmetic is unsigned, where wrapping round is defined. */
    unsigned seed = 12345;
    /* 500 keys at uneven times, all linear. */
    for (i = 0; i < 500; ++i)
        used += (size_t)snprintf(text + used, sizeof text - used, "%dms %d\n", i * 37 + (i % 7) * 3, (i * 7919) % 101);
    CHECK(read_text(set, text) == 0, "the generated file reads");
    t = vantor2_controllers_track(set, "t");
    /* Forward in small and large steps, then back, then jumps anywhere. */
    for (i = 0; i < 6000; ++i) {
        seed = seed * 1103515245u + 12345u;
        if (i < 2000) ms += (seed >> 16) % 20;
        else if (i < 2500) ms += (double)((seed >> 16) % 3000);
        else if (i < 3500) ms -= (seed >> 16) % 50;
        else ms = (double)((seed >> 8) % 20000) - 500 + 0.25;
        /* Compared within a tolerance, since the library may order its arithmetic differently from
           by_search and round the last digits another way. */
        if (fabs(vantor2_track_value(t, ms) - by_search(set, 0, ms)) > 1e-9) ++mismatches;
    }
    CHECK(mismatches == 0, "%d of 6000 evaluations differ from a plain search", mismatches);
    vantor2_controllers_destroy(set);
}

/* Several threads evaluating the same handles at once, each its own times (the cursor moves
   under them all): every value is the one a single thread gets. The thread-sanitized run checks
   that nothing races. */
typedef struct Worker {
    vantor2_track *track;
    /* One row of the table the main thread fills before any thread starts; the workers only read
       it. */
    const double *expected;
    /* offset picks the worker's sequence of times. mismatches is written by its own thread alone
       and read by the main thread after the join, so it needs no lock. */
    int offset, mismatches;
} Worker;

/* An enum constant, because C wants a constant expression for the size of the static array below
   and a const int is not one. */
enum { kSamples = 4000 };

/* Each worker steps 37 ms at a time and wraps after about 540 samples, a long jump back. The
   starts are 9001 ms apart: sample 0 is at -299.5 for worker 0 and at 8701.5 for worker 1, so the
   threads ask for distant parts of the track at the same moment. */
static double sample_time(int worker, int n) { return (double)((n * 37 + worker * 9001) % 20000) - 300 + 0.5; }

static void *evaluate(void *arg) {
    Worker *w = (Worker *)arg;
    int n;
    /* Compared exactly, without a tolerance: the same handle at the same time has to give the same
       double, wherever other threads have moved the cursor. */
    for (n = 0; n < kSamples; ++n)
        if (vantor2_track_value(w->track, sample_time(w->offset, n)) != w->expected[n]) w->mismatches++;
    return NULL;
}

static void threads_read_one_handle_at_once(void) {
    /* Static because 4 * 4000 doubles are 128000 bytes, a lot for the stack. */
    static double expected[4][kSamples];
    char text[40000];
    size_t used = (size_t)snprintf(text, sizeof text, "track t\n");
    vantor2_controllers *set = vantor2_controllers_create();
    vantor2_track *t;
    pthread_t threads[4];
    Worker workers[4];
    int i, n, mismatches = 0;
    /* 400 keys, 50 ms apart, up to 19950 ms. Every third span is smooth and the others linear, so
       picking a wrong span can change the curve as well as the end values. */
    for (i = 0; i < 400; ++i)
        used += (size_t)snprintf(text + used, sizeof text - used, "%dms %d %s\n", i * 50, (i * 31) % 17,
                                 i % 3 == 0 ? "smooth" : "linear");
    read_text(set, text);
    t = vantor2_controllers_track(set, "t");
    /* All expected values are computed before the first thread exists, so these calls are the
       single-threaded reference. */
    for (i = 0; i < 4; ++i)
        for (n = 0; n < kSamples; ++n) expected[i][n] = vantor2_track_value(t, sample_time(i, n));
    /* Each Worker is filled in completely before pthread_create hands its address over. The array
       lives in this function, which is sound only because every thread is joined below before it
       returns. */
    for (i = 0; i < 4; ++i) {
        workers[i].track = t;
        workers[i].expected = expected[i];
        workers[i].offset = i;
        workers[i].mismatches = 0;
        pthread_create(&threads[i], NULL, evaluate, &workers[i]);
    }
    /* The join has to come before mismatches is read and before the set is destroyed, because
       until then a worker may still be using both. */
    for (i = 0; i < 4; ++i) {
        pthread_join(threads[i], NULL);
        mismatches += workers[i].mismatches;
    }
    CHECK(mismatches == 0, "%d evaluations on several threads differ from one thread's", mismatches);
    vantor2_controllers_destroy(set);
}

typedef struct Broken {
    const char *line;    /* the line, in a file where the tracks around it read */
    const char *message; /* what is reported, with the line number 3 */
} Broken;

/* Each message carries the file and line itself, besides the line number passed to the callback.
   "0.0005s" is half a millisecond and so not a whole number; "2147484s" is 2147484000 ms, just
   above 2147483647. "0s" and "0ms" fail against the key at 0s above them: an equal time is refused
   like an earlier one. */
static const Broken kBroken[] = {
    {"  1s", "data/controllers.txt:3: expected a decimal number after the time, found ''"},
    {"  1s one", "data/controllers.txt:3: expected a decimal number after the time, found 'one'"},
    {"  1s nan", "data/controllers.txt:3: expected a decimal number after the time, found 'nan'"},
    {"  1s 1e400", "data/controllers.txt:3: expected a decimal number after the time, found '1e400'"},
    {"  1 2", "data/controllers.txt:3: expected a time with its unit, such as \"14s\", \"1:02.5\", \"250ms\" or "
              "\"1400cs\", found '1'"},
    {"  0.0005s 2", "data/controllers.txt:3: expected a whole number of milliseconds, found '0.0005s'"},
    {"  1:60 2", "data/controllers.txt:3: expected two digits of seconds from 00 to 59 after the minutes, found '1:60'"},
    {"  2147484s 2", "data/controllers.txt:3: expected a time from -2147483.648s to 2147483.647s (what a demo's "
                     "time holds), found '2147484s'"},
    /* Counts whose milliseconds overflow 64 bits on the way, refused as the times just out of range are. */
    {"  9999999999999999s 2", "data/controllers.txt:3: expected a time from -2147483.648s to 2147483.647s (what a "
                              "demo's time holds), found '9999999999999999s'"},
    {"  9999999999999999:00 2", "data/controllers.txt:3: expected a time from -2147483.648s to 2147483.647s (what a "
                                "demo's time holds), found '9999999999999999:00'"},
    {"  1s 2 curvy", "data/controllers.txt:3: expected step, linear, smooth or ramp after the value, found 'curvy'"},
    {"  1s 2 step 3", "data/controllers.txt:3: expected the end of the key, found '3'"},
    {"  0s 2", "data/controllers.txt:3: expected a time after the key before it, found '0s'"},
    {"  0ms 2", "data/controllers.txt:3: expected a time after the key before it, found '0ms'"},
    {"  -1s 2", "data/controllers.txt:3: expected a time after the key before it, found '-1s'"},
    {"  1s \x01", "data/controllers.txt:3: expected a decimal number after the time, found '\\x01'"},
};

/* A broken key line between two good keys: reported with its line, and both tracks still read,
   the broken key left out. */
static void a_broken_key_is_reported_and_the_rest_reads(void) {
    size_t i;
    for (i = 0; i < sizeof kBroken / sizeof kBroken[0]; ++i) {
        char text[256], expected[512];
        Reports reports = {{0}, 0};
        vantor2_controllers *set = vantor2_controllers_create();
        vantor2_controllers_set_report(set, record, &reports);
        snprintf(text, sizeof text, "track a\n  0s 0\n%s\n  2s 4\ntrack b\n  0s 7\n", kBroken[i].line);
        /* The form record writes: the line number, a bar, the message and a line feed. Comparing
           the whole text also shows that nothing else was reported. */
        snprintf(expected, sizeof expected, "3|%s\n", kBroken[i].message);
        CHECK(read_text(set, text) == 1, "one problem for '%s'", kBroken[i].line);
        CHECK(strcmp(reports.text, expected) == 0, "'%s' reports\n  %s  expected\n  %s", kBroken[i].line, reports.text,
              expected);
        /* With only the keys 0 at 0s and 4 at 2s left, 1000 ms is half way and gives 2. */
        CHECK(vantor2_track_value(vantor2_controllers_track(set, "a"), 1000) == 2, "track a reads around '%s'",
              kBroken[i].line);
        CHECK(vantor2_track_value(vantor2_controllers_track(set, "b"), 0) == 7, "track b reads after '%s'",
              kBroken[i].line);
        vantor2_controllers_destroy(set);
    }
}

/* Problems of the track lines themselves, in one file; the tracks named well still work. */
static void broken_tracks_are_left_out(void) {
    static const char text[] =
        "  0s 1\n"             /* 1: no track yet */
        "track\n"              /* 2 */
        "  0s 1\n"             /* 3: belongs to no track, skipped quietly */
        "track has space\n"    /* 4 */
        "track b@d\n"          /* 5 */
        "track empty\n"        /* 6: no keys */
        "track good\n"         /* 7 */
        "  0s 3\n"
        "track good\n"         /* 9: again */
        "  0s 9\n"
        "track last\n"         /* 11: no keys, at the end */
        "  # only a comment\n";
    /* Compared as one string, so the order counts as well as the wording. A track without keys is
       reported at its own line, though that it has none shows only at the next track line or at
       the end of the text. The keys below a refused track line, on 3 and 10, bring no report of
       their own. */
    static const char expected[] =
        "1|data/controllers.txt:1: expected 'track NAME' before the first key, found '0s 1'\n"
        "2|data/controllers.txt:2: expected 'track NAME', the name of letters, digits, '_', '.' and '-', found 'track'\n"
        "4|data/controllers.txt:4: expected 'track NAME', the name of letters, digits, '_', '.' and '-', found "
        "'track has space'\n"
        "5|data/controllers.txt:5: expected 'track NAME', the name of letters, digits, '_', '.' and '-', found "
        "'track b@d'\n"
        "6|data/controllers.txt:6: expected a key below the track, found 'empty'\n"
        "9|data/controllers.txt:9: expected each track once, found 'good'\n"
        "11|data/controllers.txt:11: expected a key below the track, found 'last'\n";
    Reports reports = {{0}, 0};
    vantor2_controllers *set = vantor2_controllers_create();
    vantor2_controllers_set_report(set, record, &reports);
    CHECK(read_text(set, text) == 7, "seven problems, found %d", reports.count);
    CHECK(strcmp(reports.text, expected) == 0, "reports\n%s", reports.text);
    /* A single key holds at every time, so 5 ms reads 3; a 9 would mean that the second 'good' had
       replaced or joined the first. */
    CHECK(vantor2_controllers_count(set) == 1 && vantor2_track_value(vantor2_controllers_track(set, "good"), 5) == 3,
          "only the first 'good' is kept");
    vantor2_controllers_destroy(set);
}

/* Standard error by default: the first problem of the file alone, and each missing name once. */
static void standard_error_gets_one_line_per_file_and_name(void) {
    char written[1024] = {0};
    FILE *capture = tmpfile();
    int saved;
    vantor2_controllers *set = vantor2_controllers_create();
    vantor2_track *a, *again;
    /* Empties the stream before the switch, so that nothing written earlier ends up in the
       capture. */
    fflush(stderr);
    /* Keeps a second descriptor for the real standard error; without it there would be no way back
       after dup2. No report callback is set in this test, which is what sends the messages there. */
    saved = dup(2);
    dup2(fileno(capture), 2);
    read_text(set, "track a\n  0s 1\n  x 2\n  y 3\n");
    a = vantor2_controllers_track(set, "nope");
    again = vantor2_controllers_track(set, "nope");
    vantor2_track_value(a, 0);
    vantor2_track_value(again, 1000);
    /* Flushed while descriptor 2 still points at the capture, so that no captured text can come
       out on the real standard error. The checks wait until after the switch back, as CHECK itself
       prints there. */
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    /* Descriptor 2 was a duplicate of the capture's and shared its file position, which now stands
       after the written text. Without going back to the start, fread would find nothing. */
    rewind(capture);
    /* One byte is held back from fread so that the terminator fits even when the buffer fills up. */
    written[fread(written, 1, sizeof written - 1, capture)] = '\0';
    fclose(capture);
    CHECK(strcmp(written,
                 "data/controllers.txt:3: expected a time with its unit, such as \"14s\", \"1:02.5\", \"250ms\" or "
                 "\"1400cs\", found 'x'\n"
                 "data/controllers.txt: no track 'nope', it reads as 0\n") == 0,
          "standard error holds\n%s", written);
    CHECK(a == again && vantor2_track_value(a, 0) == 0, "one handle per name, reading as 0");
    vantor2_controllers_destroy(set);
}

/* Handles live on across readings: the new keys, a track that went away reads 0 (reported once
   more), one that came back reads again. A missing file is no tracks and no problem. */
static void reading_again_moves_every_handle(void) {
    Reports reports = {{0}, 0};
    vantor2_controllers *set = vantor2_controllers_create();
    vantor2_track *glow;
    const char *path = "controllers_test_file.txt";
    FILE *file;
    vantor2_controllers_set_report(set, record, &reports);
    /* Clears away a file that an interrupted run may have left, so that the first reading really
       finds none. */
    remove(path);
    CHECK(vantor2_controllers_read(set, path) == 0 && vantor2_controllers_count(set) == 0, "a missing file is empty");
    CHECK(reports.count == 0, "and says nothing: %s", reports.text);
    /* Asked for before any file has the track. The same handle is used through all the readings
       below and never fetched again, which is the point of the test. */
    glow = vantor2_controllers_track(set, "glow");
    CHECK(reports.count == 1 && strstr(reports.text, "0|controllers_test_file.txt: no track 'glow', it reads as 0"),
          "the missing name is reported: %s", reports.text);

    file = fopen(path, "wb");
    fputs("track glow\n 0s 0\n 10s 100\n", file);
    /* Closing writes out the buffered text; the library opens the file by its path and would
       otherwise find it incomplete. */
    fclose(file);
    CHECK(vantor2_controllers_read(set, path) == 0, "the file reads");
    /* From 0 to 100 over 10 s is one per 100 ms, so 9000 ms gives 90 and 5000 ms gives 50. */
    CHECK(vantor2_track_value(glow, 9000) == 90 && vantor2_track_value(glow, 5000) == 50, "the handle reads the file");

    file = fopen(path, "wb");
    fputs("track glow\n 0s 1 step\n 1s 2\n", file);
    fclose(file);
    CHECK(vantor2_controllers_read(set, path) == 0 && vantor2_track_value(glow, 9000) == 2,
          "read again: the new keys, the cursor past the new end");

    file = fopen(path, "wb");
    fputs("track other\n 0s 1\n", file);
    fclose(file);
    /* Emptying the first byte is enough, since record appends at the first terminator. With the
       count at 0 as well, the check below sees only what this reading reports. */
    reports.text[0] = '\0';
    reports.count = 0;
    CHECK(vantor2_controllers_read(set, path) == 0 && vantor2_track_value(glow, 500) == 0, "gone: 0");
    CHECK(reports.count == 1, "gone, and reported: %s", reports.text);
    remove(path);
    vantor2_controllers_destroy(set);
}

/* The times at the edges of what a demo's time holds read exactly, however they are written;
   trailing zeros of a fraction never count against it. */
static void times_at_the_edges_read_exactly(void) {
    /* Different spellings of the same limits: 35791 minutes are 2147460000 ms, and 23.647 s more
       make 2147483647; 214748364.7cs times 10 is the same number. The lowest value is written as
       -2147483647 - 1 because 2147483648 does not fit an int, so negating it would not be an int
       constant. */
    static const struct {
        const char *text;
        int ms;
    } kGood[] = {
        {"2147483.647s", 2147483647},  {"-2147483.648s", -2147483647 - 1}, {"35791:23.647", 2147483647},
        {"2147483647ms", 2147483647},  {"214748364.7cs", 2147483647},      {"1.000000000000000000000s", 1000},
        {"0000000000000000000001s", 1000},
    };
    /* The first four lie one millisecond beyond a limit. The last has twenty digits and does not
       fit 64 bits either, yet has to be refused with the same message. */
    static const char *const kOutOfRange[] = {"2147483.648s", "-2147483.649s", "2147483648ms", "35791:23.648",
                                              "99999999999999999999ms"};
    size_t i;
    for (i = 0; i < sizeof kGood / sizeof kGood[0]; ++i) {
        int ms = 0;
        const char *problem = NULL;
        CHECK(vantor2_controllers_parse_time(kGood[i].text, strlen(kGood[i].text), &ms, &problem) == 1 &&
                  ms == kGood[i].ms,
              "'%s' reads as %d ms, not %d (%s)", kGood[i].text, kGood[i].ms, ms, problem ? problem : "no problem");
    }
    for (i = 0; i < sizeof kOutOfRange / sizeof kOutOfRange[0]; ++i) {
        int ms = 0;
        const char *problem = NULL;
        /* problem is tested before strstr, which must not be given a null pointer. */
        CHECK(vantor2_controllers_parse_time(kOutOfRange[i], strlen(kOutOfRange[i]), &ms, &problem) == 0 && problem &&
                  strstr(problem, "what a demo's time holds"),
              "'%s' is refused as out of range (%s)", kOutOfRange[i], problem ? problem : "read");
    }
}

/* Keys of opposite signs near the largest double, whose difference overflows: each key still
   reads as its own value, and between them every ease stays between the two. */
static void the_largest_values_interpolate_without_overflow(void) {
    /* The difference of the two keys is beyond the largest double and becomes infinity. A plain a
       + (b - a) * t would then give infinity * 0, which is not a number, at the first key, and
       infinity half way. */
    static const char *const kEases[] = {"linear", "smooth", "ramp", "step"};
    size_t e;
    for (e = 0; e < sizeof kEases / sizeof kEases[0]; ++e) {
        char text[200];
        vantor2_controllers *set = vantor2_controllers_create();
        vantor2_track *track;
        double at_key, middle;
        snprintf(text, sizeof text, "track x\n0s -1.7976931348623157e308 %s\n1s 1.7976931348623157e308\n", kEases[e]);
        CHECK(read_text(set, text) == 0, "the %s track reads", kEases[e]);
        track = vantor2_controllers_track(set, "x");
        at_key = vantor2_track_value(track, 0.0);
        CHECK(at_key == -1.7976931348623157e308, "%s: the first key reads as its value, not %.17g", kEases[e], at_key);
        middle = vantor2_track_value(track, 500.0);
        /* Only the range is checked, because the eases differ at this point: step still holds the
           first key's value, while linear and smooth are near 0. */
        CHECK(isfinite(middle) && middle >= -1.7976931348623157e308 && middle <= 1.7976931348623157e308,
              "%s: halfway reads between the keys, not %.17g", kEases[e], middle);
        CHECK(vantor2_track_value(track, 1000.0) == 1.7976931348623157e308, "%s: the last key reads as its value",
              kEases[e]);
        vantor2_controllers_destroy(set);
    }
}

/* What the program running the plug-in says of the line being run, as the player does
   (vantor2_plugin.h): this program exports the function; NULL: no line is being run. */
static const char *line_place;

/* Default visibility keeps the function exported even if the program is built with hidden symbols.
   Returns 0 and leaves out untouched when no line is being run; otherwise copies the place, cut to
   size, and returns 1. */
__attribute__((visibility("default"))) int vantor2_line_place(char *out, size_t size) {
    if (!line_place) return 0;
    snprintf(out, size, "%s", line_place);
    return 1;
}

/* A track the file lacks is said at the line that asked for it, as far as it is known (the
   program's place, the text ExecuteDLL received), with the closest name the file has, once. */
static void a_missing_track_is_said_at_the_line_that_asked(void) {
    /* The names are chosen for the suggestions: 'camera.y' is one letter from 'camera.z', while
       'x' is also one letter from 'y' and still must not be offered it. */
    static const char kFile[] = "track glow\n 0s 1\ntrack camera.z\n 0s 1\ntrack y\n 0s 1\n";
    /* A NULL place stands for no line being run, a NULL text for no arguments known. In
       "0.5,@glwo,2,1" the last two numbers are scene 2 and layer 1: they are left off the quoted
       line, and are named in words only when there is no place to name. */
    static const struct {
        const char *what, *place, *name, *text, *said;
    } kCases[] = {
        {"the place and the line's arguments", "data/demo.file:27", "glwo", "0.5,@glwo,2,1",
         "data/demo.file:27: the line '0.5,@glwo' names the track 'glwo', which data/controllers.txt lacks (it "
         "reads as 0); did you mean 'glow'?"},
        {"the arguments alone, with the scene and layer", NULL, "glwo", "0.5,@glwo,2,1",
         "the line '0.5,@glwo' of scene 2, layer 1 names the track 'glwo', which data/controllers.txt lacks (it reads "
         "as 0); did you mean 'glow'?"},
        {"a text without scene and layer, whole", NULL, "glwo", "data/a.frag @glwo",
         "the line 'data/a.frag @glwo' names the track 'glwo', which data/controllers.txt lacks (it reads as 0); did "
         "you mean 'glow'?"},
        {"the place alone", "demo.toml:40", "camera.y", NULL,
         "demo.toml:40: the line names the track 'camera.y', which data/controllers.txt lacks (it reads as 0); did you "
         "mean 'camera.z'?"},
        {"neither: the file's own form; case counts", NULL, "Glow", NULL,
         "data/controllers.txt: no track 'Glow', it reads as 0; did you mean 'glow'?"},
        {"nothing close", "data/demo.file:3", "zebra", "@zebra,0,0",
         "data/demo.file:3: the line '@zebra' names the track 'zebra', which data/controllers.txt lacks (it reads as "
         "0)"},
        {"a one-letter name is close to no other", NULL, "x", NULL, "data/controllers.txt: no track 'x', it reads as 0"},
        {"long arguments cut, bytes outside ASCII written out", NULL, "glw",
         "\x01" "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa,@glw,0,0",
         "the line '\\x01aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...' of scene 0, layer 0 names the "
         "track 'glw', which data/controllers.txt lacks (it reads as 0); did you mean 'glow'?"},
    };
    size_t i;
    for (i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
        Reports reports = {{0}, 0};
        char expected[1024];
        vantor2_controllers *set = vantor2_controllers_create();
        vantor2_controllers_set_report(set, record, &reports);
        read_text(set, kFile);
        line_place = kCases[i].place;
        /* The report is made during this call, so the place has to be set by now and the handle
           need not be evaluated. */
        vantor2_controllers_track_for(set, kCases[i].name, kCases[i].text);
        line_place = NULL;
        snprintf(expected, sizeof expected, "0|%s\n", kCases[i].said);
        CHECK(strcmp(reports.text, expected) == 0, "%s: reported\n  %s  expected\n  %s", kCases[i].what, reports.text,
              expected);
        vantor2_controllers_destroy(set);
    }

    /* Asked again, by another line and in every frame: still the one report, naming the first
       line; read again, said once more, still at that line. */
    {
        Reports reports = {{0}, 0};
        vantor2_controllers *set = vantor2_controllers_create();
        vantor2_track *first, *later;
        vantor2_controllers_set_report(set, record, &reports);
        read_text(set, kFile);
        line_place = "data/demo.file:5";
        first = vantor2_controllers_track_for(set, "glwo", "@glwo,0,0");
        line_place = "data/demo.file:9";
        later = vantor2_controllers_track_for(set, "glwo", "1,@glwo,0,1");
        /* Stands for the use in every frame: evaluating a missing track must not report it again. */
        vantor2_track_value(later, 100);
        line_place = NULL;
        CHECK(first == later && reports.count == 1 && strstr(reports.text, "data/demo.file:5: the line '@glwo' "),
              "one report, at the first line: %s", reports.text);
        read_text(set, kFile);
        /* strchr finds the end of the first report, and strstr has to match exactly one character
           later, so the second report must begin with this text. The count is tested first: with
           two reports there is a line feed to find. */
        CHECK(reports.count == 2 && strstr(strchr(reports.text, '\n') + 1, "0|data/demo.file:5: the line '@glwo' ") ==
                                        strchr(reports.text, '\n') + 1,
              "read again: once more, at the same line: %s", reports.text);
        vantor2_controllers_destroy(set);
    }
}

/* Each test creates and destroys its own set, so none needs another to have run before it; what
   they share is the two counters. The summary goes to standard output, apart from the failures on
   standard error. */
int main(void) {
    the_largest_values_interpolate_without_overflow();
    evaluates_every_ease_and_both_ends();
    any_order_of_times_gives_the_same_values();
    threads_read_one_handle_at_once();
    a_broken_key_is_reported_and_the_rest_reads();
    times_at_the_edges_read_exactly();
    broken_tracks_are_left_out();
    standard_error_gets_one_line_per_file_and_name();
    reading_again_moves_every_handle();
    a_missing_track_is_said_at_the_line_that_asked();
    printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
