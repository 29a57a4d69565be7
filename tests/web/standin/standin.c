/* A stand-in for the game in the page's own tests: a small Emscripten program, built and
 * started the way the game is (threads, IDBFS, a preloaded file), that shows on the
 * console what the page gave it: its arguments, the files beside it, the settings kept
 * from the last visit, the mouse position in the game's pixels, the keys it hears. It can
 * also crash or end on request. The game's own behaviour is tested by game_test.js. */
#include <emscripten.h>
#include <emscripten/html5.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char* const kDataFolder =
    "/home/web_user/.local/share/Zubbos 3 - Quorvian Planets (DEMO)";
static const char* const kSettingsFile = "/home/web_user/.config/Tolbrek.Zubbos3.ini";
enum { kGameWidth = 1024, kGameHeight = 768 };

static const char* endWith = NULL; /* "trap", "abort", "throw" or an exit status */
static int frames = 0;
static double pointerX = -1, pointerY = -1;

/* Prints a file's first line, as the game reads a relative -demofile= name. */
static void PrintDataFile(const char* name) {
    char path[512];
    snprintf(path, sizeof path, "%s/%s", kDataFolder, name);
    FILE* file = fopen(path, "rb");
    char line[256] = "";
    if (!file) {
        printf("file %s: missing\n", name);
        return;
    }
    if (!fgets(line, sizeof line, file)) line[0] = '\0';
    fclose(file);
    line[strcspn(line, "\r\n")] = '\0';
    printf("file %s: %s\n", name, line);
}

/* Counts the starts in the settings file, written the way the game saves: a new file
 * renamed over the old one, then the page asked to keep it. */
static void CountStart(void) {
    int starts = 0;
    FILE* file = fopen(kSettingsFile, "r");
    if (file) {
        if (fscanf(file, "starts=%d", &starts) != 1) starts = 0;
        fclose(file);
    }
    ++starts;
    const char* const fresh = "/home/web_user/.config/Tolbrek.Zubbos3.ini.new";
    file = fopen(fresh, "w");
    if (!file || fprintf(file, "starts=%d\n", starts) < 0 || fclose(file) != 0 ||
        rename(fresh, kSettingsFile) != 0) {
        printf("settings: cannot save\n");
        return;
    }
    MAIN_THREAD_ASYNC_EM_ASM({ Module.zubbosFlushStorage(); });
    printf("settings: start %d\n", starts);
}

/* The pointer in the game's pixels, scaled from the canvas's CSS size as SDL does. */
static EM_BOOL OnMouseMove(int type, const EmscriptenMouseEvent* event, void* user) {
    (void)type, (void)user;
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    if (cssWidth <= 0 || cssHeight <= 0) return EM_FALSE;
    pointerX = event->targetX * (kGameWidth / cssWidth);
    pointerY = event->targetY * (kGameHeight / cssHeight);
    return EM_FALSE;
}

/* A press at the last pointer position, as SDL reports it: the page's touches rely on a
 * move coming first. */
static EM_BOOL OnMouseDown(int type, const EmscriptenMouseEvent* event, void* user) {
    (void)type, (void)user;
    printf("press %d at %d,%d\n", event->button, (int)pointerX, (int)pointerY);
    return EM_TRUE;
}

static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
    (void)type, (void)event, (void)user;
    printf("touch reached the program\n");
    return EM_FALSE;
}

static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* user) {
    (void)type, (void)user;
    printf("key %s\n", event->key);
    return EM_TRUE;
}

/* The picture: a dark field with a distinct colour in each corner and a yellow frame,
 * so a screenshot shows whether all of it is on screen and where. */
EM_JS(void, Draw, (void), {
    const context = Module.canvas.getContext('2d');
    const w = Module.canvas.width, h = Module.canvas.height;
    context.fillStyle = '#203040';
    context.fillRect(0, 0, w, h);
    context.fillStyle = '#ffff00';
    context.fillRect(0, 0, w, 4);
    context.fillRect(0, h - 4, w, 4);
    context.fillRect(0, 0, 4, h);
    context.fillRect(w - 4, 0, 4, h);
    const corners = [
        [ '#ff0000', 0, 0 ], [ '#00ff00', w - 64, 0 ], [ '#0000ff', 0, h - 64 ],
        [ '#ffffff', w - 64, h - 64 ]
    ];
    for (const[colour, x, y] of corners) {
        context.fillStyle = colour;
        context.fillRect(x, y, 64, 64);
    }
});

static void Frame(void) {
    if (++frames == 1) {
        Draw();
        printf("running\n");
    }
    if (frames != 3 || !endWith) return;
    if (strcmp(endWith, "trap") == 0) __builtin_trap();
    if (strcmp(endWith, "abort") == 0) abort();
    if (strcmp(endWith, "throw") == 0) EM_ASM({ throw new Error('stand-in exception'); });
    emscripten_cancel_main_loop();
    exit(atoi(endWith));
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        printf("argument %d: %s\n", i, argv[i]);
        if (strncmp(argv[i], "-demofile=", 10) == 0) PrintDataFile(argv[i] + 10);
        if (strcmp(argv[i], "-count-starts") == 0) CountStart();
        if (strncmp(argv[i], "-end=", 5) == 0) endWith = argv[i] + 5;
        if (strncmp(argv[i], "--state-log=", 12) == 0) {
            FILE* log = fopen(argv[i] + 12, "w");
            for (int update = 1; log && update <= 3; ++update)
                fprintf(log, "{\"update\":%d}\n", update);
            if (log) fclose(log);
        }
    }
    FILE* preloaded = fopen("/main.pak", "rb");
    printf("preloaded: %s\n", preloaded ? "yes" : "no");
    if (preloaded) fclose(preloaded);

    const char* keyTarget = getenv("SDL_EMSCRIPTEN_KEYBOARD_ELEMENT");
    emscripten_set_keydown_callback(keyTarget ? keyTarget : EMSCRIPTEN_EVENT_TARGET_WINDOW, NULL,
                                    EM_TRUE, OnKey);
    emscripten_set_mousemove_callback("#canvas", NULL, EM_TRUE, OnMouseMove);
    emscripten_set_mousedown_callback("#canvas", NULL, EM_TRUE, OnMouseDown);
    emscripten_set_touchstart_callback("#canvas", NULL, EM_TRUE, OnTouch);
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
