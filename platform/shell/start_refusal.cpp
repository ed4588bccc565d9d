/*
 * Reports why the program will not start: as a modal message box that blocks until the user
 * confirms it, or on standard error when GTK cannot open a display.
 */
#include "platform/shell/start_refusal.h"

#include <cstdio>

#include <gtk/gtk.h>

namespace pellavo {

void show_start_refusal(const std::string& title, const std::string& text) {
    g_unsetenv("GTK_THEME");
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
        return;
    }
    // The text is passed through "%s", so any percent signs in it are shown as they are.
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

}  // namespace pellavo
