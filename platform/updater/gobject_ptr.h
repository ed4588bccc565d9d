/*
 * Deleters that let std::unique_ptr own one GObject reference, one GBytes reference or one GError.
 * Each skips null, so an empty pointer releases nothing.
 */
#pragma once

#include <memory>

#include <glib-object.h>

namespace pellavo::updater {

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};

// Owns one GObject reference.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GBytesUnref {
    void operator()(GBytes* bytes) const {
        if (bytes) g_bytes_unref(bytes);
    }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

struct GErrorFree {
    void operator()(GError* error) const {
        if (error) g_error_free(error);
    }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

}  // namespace pellavo::updater
