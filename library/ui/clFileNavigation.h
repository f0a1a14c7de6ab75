// The file dialogs: the platform's open and save panels (the toolkit's own file dialog, the
// same on every desktop and under tests), run modally and answered with a path as UTF-8.
//
// clFileNavigation is a save panel; clFileSaveDialog adds the window it is shown over, the
// suggested name and the one file type; clFileChooseDialog asks for one existing file and
// clFileOpenDialog for one or more. Every panel starts in the application's data folder. A
// panel is made by Create (or by the first run), and a panel made earlier is reused with its
// settings; Create makes a fresh one, forgetting the title, name and file types.
//
// The runs are modal runs of the modal-run service: the modal depth counts them, and the test
// responder answers them (a FilePanel answer: its path is the chosen file; with no path its
// action may choose files in the panel, whose selection is then taken).
#pragma once

#include <span>

#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;
class clWindow;

class clFileNavigation {
public:
    clFileNavigation();
    virtual ~clFileNavigation();

    clFileNavigation(const clFileNavigation&) = delete;
    clFileNavigation& operator=(const clFileNavigation&) = delete;

    // Makes a new panel in place of the one held; false when none could be made.
    virtual bool Create();
    // Runs the panel (made first when there is none); the chosen path, or a null string when
    // the player cancelled or no panel could be made.
    virtual QString DoModal();
    // Runs the panel and copies the chosen path as UTF-8, cut to fit without splitting a
    // character and always terminated. False, without showing a panel and with the buffer
    // untouched, for a null buffer or a length of 0; false, buffer untouched, when cancelled.
    bool GetPath(char* buffer, int length);

    void SetTitle(const char* text);
    void SetTitle(const QString& text);
    // The text of the panel's accept button.
    void SetPrompt(const char* text);
    void SetPrompt(const QString& text);
    // A line of explanation; the panel keeps it as its tool tip.
    void SetMessage(const char* text);
    void SetMessage(const QString& text);
    // The extensions (without the dot) a chosen file may have, in any letter case; none set,
    // every file may be chosen.
    void SetFileTypes(const QStringList& extensions);
    void SetImageTypes();
    void SetSoundTypes();

    static std::span<const char* const> ImageTypes();
    static std::span<const char* const> SoundTypes();

    // The panel, or null before Create.
    QFileDialog* GetPanel() const { return panel; }

protected:
    enum class Kind { Save, ChooseOne, OpenSeveral };
    // Replaces the panel with a new one of that kind, configured for it.
    bool MakePanel(Kind kind);
    // The window the panel is shown over during a run; null: modal to the whole application.
    virtual QWidget* RunParent() const { return nullptr; }
    // The name of the run in the modal-run record.
    virtual const char* RunName() const { return "SavePanel"; }
    const QStringList& Chosen() const { return chosen; }

private:
    bool Run(QStringList& paths);
    void ApplyFileTypes();

    QPointer<QFileDialog> panel; // owned; QPointer because a window it was shown over may go
    Kind kind = Kind::Save;
    QStringList fileTypes;
    QStringList chosen; // the files of the last run that was not cancelled
};

// A save panel shown over a window of the program. A chosen name whose extension is not one of
// the allowed file types gets the first of them appended, as the platform's save panels do.
class clFileSaveDialog : public clFileNavigation {
public:
    clFileSaveDialog() = default;
    ~clFileSaveDialog() override = default;

    // The window the panel is shown over, window-modally; it is not owned, and a window that
    // is deleted is simply forgotten. Kept when the panel is made anew.
    void SetParent(clWindow& window);
    void SetParent(QWidget* window);
    QWidget* GetParent() const { return parent; }
    void SetFileName(const char* text);
    void SetFileName(const QString& text);
    // The one file type the saved file has.
    void SetFileType(const char* extension);
    void SetFileType(const QString& extension);

protected:
    QWidget* RunParent() const override { return parent; }

private:
    QPointer<QWidget> parent;
};

// An open panel for one existing file.
class clFileChooseDialog : public clFileNavigation {
public:
    clFileChooseDialog() = default;
    ~clFileChooseDialog() override = default;

    bool Create() override;

protected:
    const char* RunName() const override { return "OpenPanel"; }
};

// An open panel for one or more existing files. GetPath with an index only reads the result of
// the last run, while the inherited GetPath (buffer, length) runs the panel.
class clFileOpenDialog : public clFileChooseDialog {
public:
    clFileOpenDialog() = default;
    ~clFileOpenDialog() override = default;

    bool Create() override;

    // The number of files chosen in the last run; 0 before one.
    int GetCount() const;
    using clFileNavigation::GetPath;
    // The chosen file at the index; null, or false with the buffer untouched, for an index not
    // below GetCount.
    QString GetPath(int index) const;
    bool GetPath(int index, char* buffer, int length) const;
};
