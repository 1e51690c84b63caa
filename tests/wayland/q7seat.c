/* A seat for a compositor without input devices (weston's headless back-end), driven by
 * lines written to a FIFO, so a test can press, drag and type in a real Wayland session
 * and see what the compositor did with the windows.
 *
 * Loaded with weston --modules=/path/q7seat.so. Environment:
 *   Q7SEAT_FIFO  the FIFO the commands are read from (created when missing)
 *   Q7SEAT_LOG   the file the answers are appended to ("ready" once the seat exists)
 * Commands, one per line:
 *   move X Y     the pointer to X, Y (output coordinates)
 *   down / up    the left button
 *   key CODE     press and release of the evdev key CODE (15 Tab, 28 Enter, ...)
 *   views        one line "view X Y W H" per mapped view, then "end"
 */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <libweston/libweston.h>
#include <wayland-server-core.h>

/* The input calls a back-end makes; libweston exports them without a public header. */
enum q7_key_state_update { Q7_STATE_UPDATE_AUTOMATIC, Q7_STATE_UPDATE_NONE };
void notify_motion_absolute(struct weston_seat* seat, const struct timespec* time, double x,
                            double y);
void notify_button(struct weston_seat* seat, const struct timespec* time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key,
                enum wl_keyboard_key_state state, enum q7_key_state_update update_state);
void notify_pointer_frame(struct weston_seat* seat);
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* ec, const char* name);
void weston_seat_init_pointer(struct weston_seat* seat);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void weston_seat_release(struct weston_seat* seat);

#define Q7_BTN_LEFT 0x110

struct q7seat {
    struct weston_compositor* compositor;
    struct weston_seat seat;
    struct wl_event_source* source;
    struct wl_listener destroy;
    int fd;
    FILE* log;
    char line[256];
    size_t used;
};

static void now(struct timespec* ts)
{
    clock_gettime(CLOCK_MONOTONIC, ts);
}

static void answer(struct q7seat* s, const char* text)
{
    if (!s->log)
        return;
    fprintf(s->log, "%s\n", text);
    fflush(s->log);
}

static void list_views(struct q7seat* s)
{
    struct weston_view* view;
    char text[128];
    wl_list_for_each(view, &s->compositor->view_list, link)
    {
        if (!weston_view_is_mapped(view) || !view->surface)
            continue;
        snprintf(text, sizeof text, "view %d %d %d %d", (int)view->geometry.x,
                 (int)view->geometry.y, view->surface->width, view->surface->height);
        answer(s, text);
    }
    answer(s, "end");
}

static void run_command(struct q7seat* s, const char* cmd)
{
    struct timespec ts;
    double x, y;
    unsigned code;
    now(&ts);
    if (sscanf(cmd, "move %lf %lf", &x, &y) == 2) {
        notify_motion_absolute(&s->seat, &ts, x, y);
        notify_pointer_frame(&s->seat);
    } else if (!strcmp(cmd, "down") || !strcmp(cmd, "up")) {
        notify_button(&s->seat, &ts, Q7_BTN_LEFT,
                      cmd[0] == 'd' ? WL_POINTER_BUTTON_STATE_PRESSED
                                    : WL_POINTER_BUTTON_STATE_RELEASED);
        notify_pointer_frame(&s->seat);
    } else if (sscanf(cmd, "key %u", &code) == 1) {
        notify_key(&s->seat, &ts, code, WL_KEYBOARD_KEY_STATE_PRESSED, Q7_STATE_UPDATE_AUTOMATIC);
        now(&ts);
        notify_key(&s->seat, &ts, code, WL_KEYBOARD_KEY_STATE_RELEASED,
                   Q7_STATE_UPDATE_AUTOMATIC);
    } else if (!strcmp(cmd, "views")) {
        list_views(s);
        return;
    } else {
        answer(s, "unknown command");
        return;
    }
    answer(s, "ok");
}

static int readable(int fd, uint32_t mask, void* data)
{
    struct q7seat* s = data;
    (void)mask;
    for (;;) {
        char c;
        ssize_t n = read(fd, &c, 1);
        if (n <= 0)
            break;
        if (c == '\n') {
            s->line[s->used] = '\0';
            s->used = 0;
            run_command(s, s->line);
        } else if (s->used + 1 < sizeof s->line) {
            s->line[s->used++] = c;
        }
    }
    return 0;
}

static void compositor_destroyed(struct wl_listener* listener, void* data)
{
    struct q7seat* s = wl_container_of(listener, s, destroy);
    (void)data;
    wl_list_remove(&s->destroy.link);
    if (s->source)
        wl_event_source_remove(s->source);
    close(s->fd);
    weston_seat_release(&s->seat);
    if (s->log)
        fclose(s->log);
    free(s);
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[])
{
    const char* fifo = getenv("Q7SEAT_FIFO");
    const char* logPath = getenv("Q7SEAT_LOG");
    struct q7seat* s;
    (void)argc;
    (void)argv;
    if (!fifo || !*fifo) {
        weston_log("q7seat: Q7SEAT_FIFO is not set\n");
        return -1;
    }
    if (mkfifo(fifo, 0600) < 0 && errno != EEXIST) {
        weston_log("q7seat: cannot create %s\n", fifo);
        return -1;
    }
    s = calloc(1, sizeof *s);
    if (!s)
        return -1;
    s->compositor = compositor;
    /* Read and write: the FIFO never reports an end when a writer closes it. */
    s->fd = open(fifo, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (s->fd < 0) {
        free(s);
        return -1;
    }
    s->log = logPath ? fopen(logPath, "a") : NULL;
    weston_seat_init(&s->seat, compositor, "default");
    weston_seat_init_pointer(&s->seat);
    if (weston_seat_init_keyboard(&s->seat, NULL) < 0)
        weston_log("q7seat: no keyboard (keymap missing?)\n");
    s->source = wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), s->fd,
                                     WL_EVENT_READABLE, readable, s);
    s->destroy.notify = compositor_destroyed;
    wl_signal_add(&compositor->destroy_signal, &s->destroy);
    answer(s, "ready");
    return 0;
}
