/*
 * Answers "plugin:dialog" calls with native GTK dialogs. handle wraps the reply of a save call so
 * that each string path it answers is remembered in save_choices. A test hook's preset answer
 * takes priority over any dialog. A message box keeps its state in a MessageRequest, and an
 * overwrite question keeps its state in an OverwriteQuestion; both are owned by the response
 * handler's destroy notify, and their OneAnswer replies once. A file chooser keeps its state in a
 * ChooserRequest, which on_chooser_response takes over and frees. A save whose filter adds an
 * extension can chain into a second dialog, confirm_overwrite.
 */
#include "platform/services/dialog_service.h"

#include <sys/stat.h>

#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/bridge/router.h"
#include "platform/gobject_ptr.h"
#include "platform/services/args.h"
#include "platform/services/save_names.h"
#include "platform/test_hooks.h"

namespace pellavo {

namespace {

using bridge::Json;

// A filter of the chooser with the extensions it was made from. The chooser
// owns the filter.
struct ChooserFilter {
    // The filter is borrowed. chosen_extensions finds the matching entry by comparing this pointer
    // with the chooser's current filter.
    GtkFileFilter* filter;
    std::vector<std::string> extensions;
};

// Builds one filter for each object in options.filters, in order, and skips entries that are not
// objects. Because the order is kept, front() of the result is the chooser's first filter.
std::vector<ChooserFilter> add_filters(GtkFileChooser* chooser, const Json& options) {
    std::vector<ChooserFilter> added;
    const auto filters = options.find("filters");
    if (filters == options.end() || !filters->is_array()) return added;
    for (const auto& entry : *filters) {
        if (!entry.is_object()) continue;
        GtkFileFilter* filter = gtk_file_filter_new();
        const auto name = entry.find("name");
        if (name != entry.end() && name->is_string()) gtk_file_filter_set_name(filter, name->get_ref<const std::string&>().c_str());
        std::vector<std::string> extension_list;
        const auto extensions = entry.find("extensions");
        if (extensions != entry.end() && extensions->is_array()) {
            for (const auto& extension : *extensions) {
                if (!extension.is_string()) continue;
                extension_list.push_back(extension.get<std::string>());
                // The extension is stored as given. The chooser matches on the any_case_pattern
                // form of it.
                gtk_file_filter_add_pattern(filter, any_case_pattern(extension_list.back()).c_str());
            }
        }
        gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
        added.push_back(ChooserFilter{filter, std::move(extension_list)});
    }
    return added;
}

// The result is an empty string when the GFile has no local path.
std::string file_path(GFile* file) {
    GCharPtr path(g_file_get_path(file));
    return path ? path.get() : "";
}

// Owns the native dialog through GObjectPtr. save and multiple are never both true, because
// show_chooser clears multiple for a save.
struct ChooserRequest {
    GObjectPtr<GtkFileChooserNative> dialog;
    bridge::Reply reply;
    bool multiple = false;
    bool save = false;
    std::vector<ChooserFilter> filters;
};

// The extensions of the filter the user left chosen, else of the first one.
const std::vector<std::string>* chosen_extensions(const ChooserRequest& request) {
    GtkFileFilter* chosen = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(request.dialog.get()));
    for (const ChooserFilter& filter : request.filters) {
        if (filter.filter == chosen) return &filter.extensions;
    }
    // The result is nullptr only when no filters were given. answer_save then keeps the typed path
    // unchanged.
    return request.filters.empty() ? nullptr : &request.filters.front().extensions;
}

// Answers one call once: with what its dialog's user chose, or, when the
// dialog goes without an answer (its window was closed first), with
// `unanswered`. It lives as long as the dialog's response handler, so a
// dialog's end frees it either way.
class OneAnswer {
public:
    // unanswered is the answer the destructor sends if give was never called.
    OneAnswer(bridge::Reply reply, bridge::Answer unanswered) : reply_(std::move(reply)), unanswered_(std::move(unanswered)) {}
    OneAnswer(const OneAnswer&) = delete;
    OneAnswer& operator=(const OneAnswer&) = delete;
    ~OneAnswer() {
        try {
            give(std::move(unanswered_));
        } catch (const std::exception& error) {  // never past the main loop
            g_warning("Dialog ohne Antwort: %s", error.what());
        }
    }
    void give(bridge::Answer answer) {
        if (!reply_) return;
        // reply_ is cleared before the call, so a nested give, or the destructor afterwards, finds
        // it empty and sends nothing. This keeps the reply to one answer.
        const bridge::Reply reply = std::exchange(reply_, nullptr);
        reply(std::move(answer));
    }

private:
    bridge::Reply reply_;
    bridge::Answer unanswered_;
};

// The answer that `choose` gives, or an internal error when it throws.
template <typename Choose>
bridge::Answer guarded_answer(Choose&& choose) {
    try {
        // A throwing choose becomes a 500 answer, so the reply is still given once and no
        // exception reaches the GTK signal emission.
        return choose();
    } catch (const std::exception& error) {
        return bridge::Answer::failure(std::string("Interner Fehler: ") + error.what(), 500);
    }
}

// Connects `handler` to the dialog's "response" and hands `request` to the
// handler's life: it is deleted when the dialog is destroyed.
template <typename Request>
void on_response(GtkWidget* dialog, void (*handler)(GtkDialog*, gint, gpointer), Request* request) {
    // The unary plus turns the capture-free lambda into a plain function pointer, as
    // GClosureNotify requires. Flags 0 connect the handler normally, not swapped and not after.
    g_signal_connect_data(dialog, "response", G_CALLBACK(handler), request,
                          +[](gpointer data, GClosure*) { delete static_cast<Request*>(data); }, static_cast<GConnectFlags>(0));
}

struct OverwriteQuestion {
    std::string path;
    OneAnswer answer;  // cancelled when the question goes unanswered
};

// Only the Ersetzen button answers the path. Cancel, Escape or closing the box answer null, just
// as the chooser's cancel does.
void on_overwrite_answer(GtkDialog* dialog, gint response, gpointer data) {
    auto* question = static_cast<OverwriteQuestion*>(data);
    question->answer.give(guarded_answer([&] {
        return response == GTK_RESPONSE_ACCEPT ? bridge::Answer::of_json(question->path) : bridge::Answer::of_null();
    }));
    // Destroying the dialog drops the handler, and its notify deletes the question. Because give
    // has already run, the OneAnswer destructor sends nothing more.
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

// The chooser asked about the name as typed; the name with its extension
// added may be another, existing file, so that one is asked about too.
void confirm_overwrite(GtkWindow* parent, const std::string& path, bridge::Reply reply) {
    // Only the file name is shown in the question, not the whole path.
    const std::string name = std::filesystem::path(path).filename().string();
    const auto flags = static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);
    GtkWidget* dialog = gtk_message_dialog_new(parent, flags, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
                                               "Eine Datei namens „%s“ gibt es bereits. Möchtest du sie ersetzen?",
                                               name.c_str());
    gtk_dialog_add_button(GTK_DIALOG(dialog), "Abbrechen", GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "Ersetzen", GTK_RESPONSE_ACCEPT);
    // The default is cancel, so pressing Enter does not replace the file.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    // If the box is destroyed with its parent before any response, the OneAnswer answers null.
    on_response(dialog, on_overwrite_answer, new OverwriteQuestion{path, OneAnswer(std::move(reply), bridge::Answer::of_null())});
    gtk_widget_show(dialog);
}

void answer_save(ChooserRequest* request, GtkWindow* parent) {
    GObjectPtr<GFile> file(gtk_file_chooser_get_file(GTK_FILE_CHOOSER(request->dialog.get())));
    if (!file) return request->reply(bridge::Answer::of_null());
    const std::string typed = file_path(file.get());
    const auto* extensions = chosen_extensions(*request);
    // path differs from typed only when with_filter_extension returns another name. The chooser
    // itself already confirmed overwriting typed, through set_do_overwrite_confirmation.
    const std::string path = extensions ? with_filter_extension(typed, *extensions) : typed;
    struct stat info {};
    // lstat also counts a symlink at that name, even a dangling one. The reply moves into the
    // question, so request->reply is empty afterwards and must not be used again.
    if (path != typed && ::lstat(path.c_str(), &info) == 0) return confirm_overwrite(parent, path, std::move(request->reply));
    request->reply(bridge::Answer::of_json(path));
}

void answer_chooser(ChooserRequest* request, gint response) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(request->dialog.get());
    // Any response other than accept, such as cancel or closing the dialog, answers null.
    if (response != GTK_RESPONSE_ACCEPT) return request->reply(bridge::Answer::of_null());
    // The overwrite question is made transient for the chooser's own parent window.
    if (request->save) return answer_save(request, gtk_native_dialog_get_transient_for(GTK_NATIVE_DIALOG(request->dialog.get())));
    if (request->multiple) {
        Json paths = Json::array();
        GSList* files = gtk_file_chooser_get_files(chooser);
        // A selected file without a local path becomes "" in the array.
        for (GSList* item = files; item; item = item->next) paths.push_back(file_path(G_FILE(item->data)));
        // g_slist_free_full unrefs each GFile and also frees the list.
        g_slist_free_full(files, g_object_unref);
        return request->reply(bridge::Answer::of_json(std::move(paths)));
    }
    GObjectPtr<GFile> file(gtk_file_chooser_get_file(chooser));
    request->reply(file ? bridge::Answer::of_json(file_path(file.get())) : bridge::Answer::of_null());
}

void on_chooser_response(GtkNativeDialog*, gint response, gpointer data) {
    // The unique_ptr takes ownership, so the request and its dialog reference are freed when this
    // handler returns, on every path.
    std::unique_ptr<ChooserRequest> request(static_cast<ChooserRequest*>(data));
    try {
        answer_chooser(request.get(), response);
    } catch (const std::exception& error) {  // never past the main loop
        // reply may already have been moved into an overwrite question; that question then owns
        // the answer, and this handler must not reply.
        if (request->reply) request->reply(bridge::Answer::failure(std::string("Interner Fehler: ") + error.what(), 500));
    }
}

void show_chooser(GtkWindow* parent, const Json& options, bool save, bridge::Reply reply) {
    // Only a JSON boolean true counts. The string "true" or the number 1 read as false.
    const auto flag = [&options](const char* name) {
        const auto found = options.find(name);
        return found != options.end() && found->is_boolean() && found->get<bool>();
    };
    // A save ignores directory and multiple.
    const bool directory = !save && flag("directory");
    const bool multiple = !save && flag("multiple");
    const GtkFileChooserAction action =
        save ? GTK_FILE_CHOOSER_ACTION_SAVE : (directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN);
    auto* request = new ChooserRequest{
        GObjectPtr<GtkFileChooserNative>(gtk_file_chooser_native_new(nullptr, parent, action, nullptr, nullptr)),
        std::move(reply), multiple, save, {}};
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(request->dialog.get());
    gtk_file_chooser_set_select_multiple(chooser, multiple);
    if (save) {
        // GTK asks about overwriting the name as typed. answer_save asks about the name with the
        // extension added.
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        const auto default_path = options.find("defaultPath");
        const std::string suggested =
            default_path != options.end() && default_path->is_string() ? default_path->get<std::string>() : "";
        if (!suggested.empty()) {
            const std::filesystem::path path(suggested);
            // Given "/home/a/b.json", the folder becomes "/home/a" and the name "b.json". Given
            // "docs/b.json" or "b.json", only "b.json" is set, and the folder stays the chooser's
            // default.
            if (path.has_parent_path() && path.is_absolute()) {
                gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
            }
            gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
        }
    }
    // The filter list is stored in the request so that chosen_extensions can still read it when
    // the response arrives.
    request->filters = add_filters(chooser, options);
    // No destroy notify is passed, because on_chooser_response deletes the request itself.
    g_signal_connect(request->dialog.get(), "response", G_CALLBACK(on_chooser_response), request);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(request->dialog.get()));
}

// The labels of the box's buttons from `buttons`: "Ok", {"OkCustom": label}
// or {"OkCancelCustom": [ok, cancel]}.
std::optional<std::vector<std::string>> button_labels(const Json& buttons) {
    // Any list returned here is non-empty, which on_message_response relies on for labels.size() -
    // 1. For example, {"OkCancelCustom": ["Ja", "Nein"]} gives ["Ja", "Nein"], while {"OkCustom":
    // 3} gives nullopt and leads to an argument error.
    if (buttons.is_null() || buttons == "Ok") return std::vector<std::string>{"Ok"};
    if (buttons == "OkCancel") return std::vector<std::string>{"Ok", "Cancel"};
    if (!buttons.is_object()) return std::nullopt;
    if (const auto ok = buttons.find("OkCustom"); ok != buttons.end() && ok->is_string()) {
        return std::vector<std::string>{ok->get<std::string>()};
    }
    if (const auto pair = buttons.find("OkCancelCustom");
        pair != buttons.end() && pair->is_array() && pair->size() == 2 && (*pair)[0].is_string() && (*pair)[1].is_string()) {
        return std::vector<std::string>{(*pair)[0].get<std::string>(), (*pair)[1].get<std::string>()};
    }
    return std::nullopt;
}

struct MessageRequest {
    std::vector<std::string> labels;
    OneAnswer answer;  // the last button's label when the box goes unanswered
};

void on_message_response(GtkDialog* dialog, gint response, gpointer data) {
    auto* request = static_cast<MessageRequest*>(data);
    // Buttons answer with their index; closing the box counts as the last
    // button (cancel when there are two).
    const std::size_t index = response >= 0 && static_cast<std::size_t>(response) < request->labels.size()
                                  ? static_cast<std::size_t>(response)
                                  : request->labels.size() - 1;
    // With labels {"Ok", "Cancel"}, a negative response such as GTK_RESPONSE_DELETE_EVENT maps to
    // index 1 and answers "Cancel".
    request->answer.give(guarded_answer([&] { return bridge::Answer::of_json(request->labels[index]); }));
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

void show_message(GtkWindow* parent, const bridge::Call& call, bridge::Reply reply) {
    const auto text = args::string_of(call, "message");
    if (!text) return reply(args::argument_error("message"));
    // A missing buttons argument reads as JSON null, which gives one "Ok" button.
    static const Json no_buttons = nullptr;
    const auto buttons = call.args.find("buttons");
    const auto labels = button_labels(buttons != call.args.end() ? *buttons : no_buttons);
    if (!labels) return reply(args::argument_error("buttons"));
    // A missing or unknown kind falls back to an info box.
    const std::string kind = args::string_of(call, "kind").value_or("info");
    const GtkMessageType type = kind == "warning" ? GTK_MESSAGE_WARNING : kind == "error" ? GTK_MESSAGE_ERROR : GTK_MESSAGE_INFO;

    const auto flags = static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);
    // The "%s" format keeps the message text from being read as a printf format.
    GtkWidget* dialog = gtk_message_dialog_new(parent, flags, type,
                                               GTK_BUTTONS_NONE, "%s", text->c_str());
    if (const auto title = args::string_of(call, "title")) gtk_window_set_title(GTK_WINDOW(dialog), title->c_str());
    for (std::size_t i = 0; i < labels->size(); ++i) {
        // Each button's response id is its index, which on_message_response maps back to a label.
        gtk_dialog_add_button(GTK_DIALOG(dialog), (*labels)[i].c_str(), static_cast<gint>(i));
    }
    // Enter presses the first button.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), 0);
    on_response(dialog, on_message_response,
                new MessageRequest{*labels, OneAnswer(std::move(reply), bridge::Answer::of_json(labels->back()))});
    gtk_widget_show(dialog);
}

}  // namespace

void DialogService::handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) {
    // Other commands are refused before the reply is wrapped.
    if (command != "save" && command != "open" && command != "message") return reply(bridge::unsupported(call));
    if (command == "save") {
        // Whether a string path comes from the test hook, the chooser or the overwrite question,
        // it is remembered. A null answer, meaning cancel, is not.
        reply = [choices = save_choices_, reply = std::move(reply)](bridge::Answer answer) {
            if (answer.kind == bridge::Answer::Kind::Json && answer.json.is_string()) {
                choices->remember(answer.json.get<std::string>());
            }
            reply(std::move(answer));
        };
    }
    // A preset answer goes through the wrapped reply, so a preset save path is remembered too, and
    // no dialog is shown.
    if (auto preset = test_hooks::dialog_answer(command, call.args)) return reply(std::move(*preset));
    if (command == "message") return show_message(app_->window(), call, std::move(reply));
    const auto options = call.args.find("options");
    static const Json no_options = Json::object();
    // Missing options, or options that are not an object, read as an empty object, so the chooser
    // keeps all its defaults.
    const Json& settings = options != call.args.end() && options->is_object() ? *options : no_options;
    show_chooser(app_->window(), settings, command == "save", std::move(reply));
}

}  // namespace pellavo
