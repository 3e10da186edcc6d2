/*
 * Builds one GTK window and reuses it for each showing. Show refills two list stores, which the
 * tree views display, and edits go straight into the pairs store, so the stores hold the current
 * state of the window. OK, Cancel, closing the window and the snapshot timer all end in Finish,
 * which reads the rows back out, hides the window and calls the answer callback.
 */
#include "StandInWindow.h"

namespace {

// Both stores share these columns: in the watermark store the key column holds the number and the
// value column the description.
enum { kKeyColumn, kValueColumn };

GtkWidget* scrolled(GtkWidget* child, int height) {
    GtkWidget* window = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(window), GTK_POLICY_AUTOMATIC,
                                   GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_min_content_height(GTK_SCROLLED_WINDOW(window), height);
    gtk_container_add(GTK_CONTAINER(window), child);
    return window;
}

// The view takes its own reference to the store, so the caller still has to release the one it
// holds. The edited handler and data are used only when secondEditable is true and may be null
// otherwise.
GtkWidget* listView(GtkListStore* store, const char* first, const char* second, bool secondEditable,
                    GCallback edited, gpointer data) {
    GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), TRUE);
    GtkCellRenderer* key = gtk_cell_renderer_text_new();
    gtk_tree_view_insert_column_with_attributes(GTK_TREE_VIEW(view), -1, first, key, "text",
                                                kKeyColumn, nullptr);
    GtkCellRenderer* value = gtk_cell_renderer_text_new();
    if (secondEditable) {
        g_object_set(value, "editable", TRUE, nullptr);
        g_signal_connect(value, "edited", edited, data);
    }
    gtk_tree_view_insert_column_with_attributes(GTK_TREE_VIEW(view), -1, second, value, "text",
                                                kValueColumn, nullptr);
    return view;
}

GtkWidget* heading(const char* text) {
    GtkWidget* label = gtk_label_new(nullptr);
    // The text is escaped before it goes into the markup, so a '&' or '<' in a heading cannot
    // break it. The label keeps its own copy, hence the free.
    gchar* markup = g_markup_printf_escaped("<b>%s</b>", text);
    gtk_label_set_markup(GTK_LABEL(label), markup);
    g_free(markup);
    gtk_widget_set_halign(label, GTK_ALIGN_START);
    return label;
}

GtkWidget* plainLabel() {
    GtkWidget* label = gtk_label_new("");
    gtk_widget_set_halign(label, GTK_ALIGN_START);
    // A long PPD path is shortened in the middle, which keeps its start and its file name in view
    // and stops it from forcing the window wider.
    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_MIDDLE);
    return label;
}

} // namespace

StandInWindow::StandInWindow(Answer answer) : mAnswer(std::move(answer)) {
    mWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(mWindow), "Job Properties");
    gtk_window_set_default_size(GTK_WINDOW(mWindow), 560, 620);
    g_signal_connect(mWindow, "delete-event", G_CALLBACK(OnDelete), this);

    // These references belong to this object, besides those the views take, and are dropped in the
    // destructor.
    mPairs = gtk_list_store_new(2, G_TYPE_STRING, G_TYPE_STRING);
    mWatermarks = gtk_list_store_new(2, G_TYPE_STRING, G_TYPE_STRING);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_container_set_border_width(GTK_CONTAINER(box), 12);
    gtk_box_pack_start(GTK_BOX(box), heading("Printer"), FALSE, FALSE, 0);
    mAddress = plainLabel();
    mPPD = plainLabel();
    gtk_box_pack_start(GTK_BOX(box), mAddress, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), mPPD, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), heading("Options"), FALSE, FALSE, 0);
    // The pairs list alone is packed to expand, so it takes the extra height when the window
    // grows; the watermark list does not.
    gtk_box_pack_start(
        GTK_BOX(box),
        scrolled(listView(mPairs, "Key", "Value", true, G_CALLBACK(OnEdited), this), 300), TRUE,
        TRUE, 0);
    gtk_box_pack_start(GTK_BOX(box), heading("Watermarks"), FALSE, FALSE, 0);
    gtk_box_pack_start(
        GTK_BOX(box),
        scrolled(listView(mWatermarks, "No.", "Description", false, nullptr, nullptr), 110), FALSE,
        FALSE, 0);

    GtkWidget* buttons = gtk_button_box_new(GTK_ORIENTATION_HORIZONTAL);
    gtk_button_box_set_layout(GTK_BUTTON_BOX(buttons), GTK_BUTTONBOX_END);
    gtk_box_set_spacing(GTK_BOX(buttons), 6);
    GtkWidget* cancel = gtk_button_new_with_label("Cancel");
    GtkWidget* ok = gtk_button_new_with_label("OK");
    g_signal_connect(cancel, "clicked", G_CALLBACK(OnCancel), this);
    g_signal_connect(ok, "clicked", G_CALLBACK(OnOk), this);
    gtk_container_add(GTK_CONTAINER(buttons), cancel);
    gtk_container_add(GTK_CONTAINER(buttons), ok);
    // Has to come before gtk_window_set_default, which accepts only a widget that can be the
    // default.
    gtk_widget_set_can_default(ok, TRUE);
    gtk_window_set_default(GTK_WINDOW(mWindow), ok);
    gtk_box_pack_start(GTK_BOX(box), buttons, FALSE, FALSE, 6);
    gtk_container_add(GTK_CONTAINER(mWindow), box);
}

// A toplevel window is owned by GTK, so it is destroyed rather than unreferenced. The stores stay
// valid while the views are torn down, because this object's references go last.
StandInWindow::~StandInWindow() {
    gtk_widget_destroy(mWindow);
    g_object_unref(mPairs);
    g_object_unref(mWatermarks);
}

// The rows come from pairs, whose keys the caller has already prepared; contents supplies only the
// watermarks and the printer lines. Clearing the stores first discards the rows and edits of an
// earlier showing.
void StandInWindow::Show(const SegmentContents& contents, const Pairs& pairs,
                         const std::string& snapshotPath) {
    gtk_list_store_clear(mPairs);
    for (const auto& [key, value] : pairs)
        gtk_list_store_insert_with_values(mPairs, nullptr, -1, kKeyColumn, key.c_str(),
                                          kValueColumn, value.c_str(), -1);
    gtk_list_store_clear(mWatermarks);
    // Relies on watermarkNumbers having an entry for each watermark, as the two are read by the
    // same index.
    for (std::size_t j = 0; j < contents.watermarks.size(); ++j)
        gtk_list_store_insert_with_values(mWatermarks, nullptr, -1, kKeyColumn,
                                          contents.watermarkNumbers[j].c_str(), kValueColumn,
                                          contents.watermarks[j].c_str(), -1);
    // Only the exact text "1" counts as on or changed. With an empty address and "0" in both
    // fields the line reads "Address: (none)   two-way off".
    const std::string address =
        "Address: " + (contents.address.empty() ? std::string("(none)") : contents.address) +
        (contents.addressEnabled == "1" ? "   two-way on" : "   two-way off") +
        (contents.addressChanged == "1" ? "   (changed)" : "");
    gtk_label_set_text(GTK_LABEL(mAddress), address.c_str());
    gtk_label_set_text(GTK_LABEL(mPPD), ("PPD: " + contents.ppdPath).c_str());
    gtk_widget_show_all(mWindow);
    gtk_window_present(GTK_WINDOW(mWindow));
    // The path is kept in a member because the timer callback receives only this object. The 400
    // ms leave the main loop time to map and draw the window before it is captured.
    mSnapshotPath = snapshotPath;
    if (!mSnapshotPath.empty())
        g_timeout_add(400, OnSnapshot, this);
}

bool StandInWindow::Visible() const {
    return gtk_widget_get_visible(mWindow);
}

// Collects the rows whatever the status is and leaves it to the callback to decide whether to use
// them. Watermark numbers are not read back; the order of the descriptions stands for them.
void StandInWindow::Finish(int status) {
    Pairs pairs;
    std::vector<std::string> watermarks;
    GtkTreeIter row;
    for (gboolean more = gtk_tree_model_get_iter_first(GTK_TREE_MODEL(mPairs), &row); more;
         more = gtk_tree_model_iter_next(GTK_TREE_MODEL(mPairs), &row)) {
        gchar* key = nullptr;
        gchar* value = nullptr;
        // Hands out newly allocated copies of the strings, which must be freed for each row, and
        // null for a cell that was never set.
        gtk_tree_model_get(GTK_TREE_MODEL(mPairs), &row, kKeyColumn, &key, kValueColumn, &value,
                           -1);
        pairs.emplace_back(key != nullptr ? key : "", value != nullptr ? value : "");
        g_free(key);
        g_free(value);
    }
    for (gboolean more = gtk_tree_model_get_iter_first(GTK_TREE_MODEL(mWatermarks), &row); more;
         more = gtk_tree_model_iter_next(GTK_TREE_MODEL(mWatermarks), &row)) {
        gchar* description = nullptr;
        gtk_tree_model_get(GTK_TREE_MODEL(mWatermarks), &row, kValueColumn, &description, -1);
        watermarks.emplace_back(description != nullptr ? description : "");
        g_free(description);
    }
    // Hidden before the callback runs, so Visible() is already false while the answer is handled.
    gtk_widget_hide(mWindow);
    mAnswer(status, pairs, watermarks);
}

void StandInWindow::OnOk(GtkButton*, gpointer self) {
    static_cast<StandInWindow*>(self)->Finish(0);
}

void StandInWindow::OnCancel(GtkButton*, gpointer self) {
    static_cast<StandInWindow*>(self)->Finish(1);
}

gboolean StandInWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<StandInWindow*>(self)->Finish(1);
    return TRUE; // hidden, not destroyed: it opens again at the next message
}

// The renderer only reports the new text; without this store update the cell would fall back to
// its old value and Finish would return that. The path is the row's position as text, for example
// "2" for the third row.
void StandInWindow::OnEdited(GtkCellRendererText*, gchar* path, gchar* text, gpointer self) {
    auto* window = static_cast<StandInWindow*>(self);
    GtkTreeIter row;
    if (gtk_tree_model_get_iter_from_string(GTK_TREE_MODEL(window->mPairs), &row, path))
        gtk_list_store_set(window->mPairs, &row, kValueColumn, text, -1);
}

gboolean StandInWindow::OnSnapshot(gpointer self) {
    // What the screen shows of the window, headers and all.
    auto* window = static_cast<StandInWindow*>(self);
    // The GDK window exists only once the widget is realized, which Show brings about before it
    // starts the timer.
    GdkWindow* shown = gtk_widget_get_window(window->mWindow);
    GdkPixbuf* picture = gdk_pixbuf_get_from_window(shown, 0, 0, gdk_window_get_width(shown),
                                                    gdk_window_get_height(shown));
    if (picture != nullptr) {
        gdk_pixbuf_save(picture, window->mSnapshotPath.c_str(), "png", nullptr, nullptr);
        g_object_unref(picture);
    }
    // Answers even when no picture could be taken, so that whoever waits for the result is not
    // left waiting. Returning G_SOURCE_REMOVE makes the timer fire once per Show.
    window->Finish(0);
    return G_SOURCE_REMOVE;
}
