#pragma once

// The stand-in's face for people: a GTK window listing every pair the dialog
// sent (key and editable value), the watermarks and the printer address, with
// OK and Cancel. OK answers the pairs as edited with status 0; Cancel (or
// closing the window) answers status 1.

#include "JobPropertiesSegment.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtk/gtk.h>

class StandInWindow {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // status, the pairs to write back (for 0) and the watermarks.
    using Answer = std::function<void(int, const Pairs&, const std::vector<std::string>&)>;

    explicit StandInWindow(Answer answer);
    ~StandInWindow();
    StandInWindow(const StandInWindow&) = delete;
    StandInWindow& operator=(const StandInWindow&) = delete;

    // Shows the window for what the dialog sent (pairs with keys as written
    // back). With snapshotPath, the window is drawn into that PNG file once it
    // is on screen and then answers as if OK had been pressed.
    void Show(const SegmentContents& contents, const Pairs& pairs, const std::string& snapshotPath);
    bool Visible() const;

private:
    static void OnOk(GtkButton*, gpointer self);
    static void OnCancel(GtkButton*, gpointer self);
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
    static void OnEdited(GtkCellRendererText*, gchar* path, gchar* text, gpointer self);
    static gboolean OnSnapshot(gpointer self);
    void Finish(int status);

    Answer mAnswer;
    GtkWidget* mWindow = nullptr;
    GtkListStore* mPairs = nullptr;
    GtkListStore* mWatermarks = nullptr;
    GtkWidget* mAddress = nullptr;
    GtkWidget* mPPD = nullptr;
    std::string mSnapshotPath;
};
