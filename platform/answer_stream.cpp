#include "platform/answer_stream.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/main_loop_rest.h"

// WebKit reads a scheme answer 8 KiB at a time and sends every read to the
// web process as one IPC message. A message above 4 KiB does not go through
// the socket but through a shared memory segment made for it alone, which
// costs both processes a mapping, page faults and an unmapping per piece: a
// 20 MiB answer took three times as long as in pieces that stay below the
// limit. So answers are handed out in pieces that fit a socket message with
// its header. WebKitGTK 2.50; the stream can go once WebKit reads larger
// pieces or maps one buffer per answer.
//
// WebKit reads at the default priority, above the window's redraw, and the
// stream is always readable: a large answer would hold the main loop until
// its last piece. So after each run of reads of a few milliseconds the stream
// rests (main_loop_rest.h), and the window draws its frames in between.
//
// The page's side pays more per byte than the window's: the web process
// takes every piece on its main thread and copies it into fresh memory more
// than once, about 10 ms a MiB on the machines here, and it takes the pieces
// that came meanwhile in one go. A 20 MiB answer at full speed held the page
// 50 to 300 ms without a frame. So beyond its first megabytes an answer goes
// at about 30 MB/s (answer_stream.h), which the page takes between its
// frames: a daily backup arrives in 0.6 s instead of 0.2 s.
namespace pellavo {
namespace {
constexpr gsize answer_piece_bytes = 3840;
}  // namespace
}  // namespace pellavo

extern "C" {

struct PellavoAnswerStream {
    GInputStream parent;
    GBytes* bytes;
    gsize offset;
    gint64 run_start;   // when the current run of reads began, monotonic µs
    gsize run_bytes;    // handed out in the current run
    gboolean resting;   // not readable until the rest ends
    GSource* waiting;   // the reader's wake-up while resting
};

struct PellavoAnswerStreamClass {
    GInputStreamClass parent_class;
};

static void pellavo_answer_stream_pollable_init(GPollableInputStreamInterface* iface);

G_DEFINE_TYPE_WITH_CODE(PellavoAnswerStream, pellavo_answer_stream, G_TYPE_INPUT_STREAM,
                        G_IMPLEMENT_INTERFACE(G_TYPE_POLLABLE_INPUT_STREAM, pellavo_answer_stream_pollable_init))

static gssize pellavo_answer_stream_take(PellavoAnswerStream* self, void* buffer, gsize count) {
    gsize size = 0;
    const auto* data = static_cast<const guint8*>(g_bytes_get_data(self->bytes, &size));
    const gsize piece = std::min({count, size - self->offset, pellavo::answer_piece_bytes});
    if (piece > 0) std::memcpy(buffer, data + self->offset, piece);
    self->offset += piece;
    return static_cast<gssize>(piece);
}

static void pellavo_answer_stream_end_rest(PellavoAnswerStream* self) {
    self->resting = FALSE;
    self->run_start = g_get_monotonic_time();
    self->run_bytes = 0;
    if (self->waiting) {
        g_source_set_ready_time(self->waiting, 0);
        g_source_unref(self->waiting);
        self->waiting = nullptr;
    }
}

static gboolean pellavo_answer_stream_paced_rest_over(gpointer data) {
    pellavo_answer_stream_end_rest(static_cast<PellavoAnswerStream*>(data));
    return G_SOURCE_REMOVE;
}

static gssize pellavo_answer_stream_read(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError**) {
    return pellavo_answer_stream_take(reinterpret_cast<PellavoAnswerStream*>(stream), buffer, count);
}

static void pellavo_answer_stream_finalize(GObject* object) {
    auto* self = reinterpret_cast<PellavoAnswerStream*>(object);
    g_bytes_unref(self->bytes);
    if (self->waiting) g_source_unref(self->waiting);
    G_OBJECT_CLASS(pellavo_answer_stream_parent_class)->finalize(object);
}

static void pellavo_answer_stream_class_init(PellavoAnswerStreamClass* klass) {
    G_INPUT_STREAM_CLASS(klass)->read_fn = pellavo_answer_stream_read;
    G_OBJECT_CLASS(klass)->finalize = pellavo_answer_stream_finalize;
}

static void pellavo_answer_stream_init(PellavoAnswerStream* self) {
    self->bytes = nullptr;
    self->offset = 0;
    self->run_start = 0;
    self->run_bytes = 0;
    self->resting = FALSE;
    self->waiting = nullptr;
}

// Pollable, so that an asynchronous read completes in the main loop instead
// of on a worker thread; readable except while resting.
static gboolean pellavo_answer_stream_can_poll(GPollableInputStream*) { return TRUE; }
static gboolean pellavo_answer_stream_is_readable(GPollableInputStream* stream) {
    return !reinterpret_cast<PellavoAnswerStream*>(stream)->resting;
}

// A source that is ready only once its ready time is set.
static gboolean pellavo_wake_dispatch(GSource* source, GSourceFunc, gpointer) {
    g_source_set_ready_time(source, -1);
    return G_SOURCE_CONTINUE;
}
// The pollable source gives its child a dummy callback, which a source of
// its own kind takes only with a closure callback (else GLib warns on every
// rest and the child keeps no callback).
static gboolean pellavo_wake_closure_callback(gpointer) { return G_SOURCE_CONTINUE; }
static GSourceFuncs pellavo_wake_funcs = {nullptr, nullptr, pellavo_wake_dispatch, nullptr,
                                          pellavo_wake_closure_callback, nullptr};

static GSource* pellavo_answer_stream_create_source(GPollableInputStream* stream, GCancellable* cancellable) {
    auto* self = reinterpret_cast<PellavoAnswerStream*>(stream);
    GSource* ready = nullptr;
    if (self->resting) {
        ready = g_source_new(&pellavo_wake_funcs, sizeof(GSource));
        if (self->waiting) g_source_unref(self->waiting);
        self->waiting = g_source_ref(ready);
    } else {
        ready = g_timeout_source_new(0);
    }
    GSource* source = g_pollable_source_new_full(stream, ready, cancellable);
    g_source_unref(ready);
    return source;
}

static gssize pellavo_answer_stream_read_nonblocking(GPollableInputStream* stream, void* buffer, gsize count,
                                                     GError** error) {
    auto* self = reinterpret_cast<PellavoAnswerStream*>(stream);
    if (self->resting) {
        g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK, "resting");
        return -1;
    }
    const gint64 now = g_get_monotonic_time();
    if (self->run_start == 0) self->run_start = now;
    const gssize taken = pellavo_answer_stream_take(self, buffer, count);
    self->run_bytes += static_cast<gsize>(taken);
    const bool more = self->offset < g_bytes_get_size(self->bytes);
    if (more && self->offset > pellavo::answer_burst_bytes && self->run_bytes >= pellavo::answer_run_bytes) {
        self->resting = TRUE;
        g_timeout_add_full(G_PRIORITY_DEFAULT, pellavo::answer_paced_rest_ms, pellavo_answer_stream_paced_rest_over,
                           g_object_ref(self), g_object_unref);
    } else if (now - self->run_start >= pellavo::main_loop_run.count()) {
        self->resting = TRUE;
        const std::shared_ptr<PellavoAnswerStream> held(static_cast<PellavoAnswerStream*>(g_object_ref(self)),
                                                        [](PellavoAnswerStream* stream) { g_object_unref(stream); });
        pellavo::resume_after_rest([held] { pellavo_answer_stream_end_rest(held.get()); });
    }
    return taken;
}

static void pellavo_answer_stream_pollable_init(GPollableInputStreamInterface* iface) {
    iface->can_poll = pellavo_answer_stream_can_poll;
    iface->is_readable = pellavo_answer_stream_is_readable;
    iface->create_source = pellavo_answer_stream_create_source;
    iface->read_nonblocking = pellavo_answer_stream_read_nonblocking;
}

}  // extern "C"

namespace pellavo {

GObjectPtr<GInputStream> make_answer_stream(GBytes* body) {
    auto* stream = static_cast<PellavoAnswerStream*>(g_object_new(pellavo_answer_stream_get_type(), nullptr));
    stream->bytes = g_bytes_ref(body);
    return GObjectPtr<GInputStream>(G_INPUT_STREAM(stream));
}

}  // namespace pellavo
