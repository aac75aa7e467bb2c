/*
 * Builds the optimiser dialog and connects its controls to a session whose model work runs on
 * m_thread. The first showing queues openDialog; after that a user action runs a session call
 * through onModel, then refresh copies the session's texts into the widgets and report shows its
 * messages. A method run is posted instead and comes back through methodEnded. Because events are
 * still handled during both kinds of work, m_inModelCall and m_running turn away actions that
 * would overlap. The first close that gets through evaluates the result before the dialog ends.
 */
#include "nonlinear/optimiser/ui/OptimiserDialog.h"

#include "shared/core/UiServices.h"
#include "shared/gui/GdiCanvas.h"
#include "shared/ui/FormControls.h"
#include "shared/ui/HelpRouter.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tabulo::nonlinear {

namespace {

constexpr gdi::TColor kDialogColour = 12316671;

// The hints hold Czech letters as UTF-8. Captions go through fromLatin1 instead, which suits them
// only while they stay plain ASCII.
QString czech(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

// Only the controls are made here; the session is opened after the first showing. The input has
// been moved into the session, so buildControls reads it from there.
OptimiserDialog::OptimiserDialog(OptimiserInput input, std::unique_ptr<ModelBackend> backend, QWidget* parent)
    : QDialog(parent), m_session(std::move(input), std::move(backend)) {
    buildControls();
}

OptimiserDialog::~OptimiserDialog() {
    // The model ends on its own thread (a method in hand finishes first).
    try {
        // The plain call, not callPainting: no events are handled while waiting, so no slot can
        // run on a dialog that is being destroyed. Exceptions end here because a destructor must
        // not let them out.
        m_thread.call([this] { m_session.releaseModel(); });
    } catch (...) {
    }
}

void OptimiserDialog::buildControls() {
    const OptimiserInput& in = m_session.input();
    setWindowTitle(in.formCaption);
    maximizeWindow(*this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, gdi::toQColor(kDialogColour));
    setPalette(pal);
    setAutoFillBackground(true);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(11);
    setFont(font);

    const bool contextOnDialog = in.variant.dialogHelpContext;
    if (contextOnDialog) setHelpContext(this, kOptimiserHelpContext);
    // Without a context of its own the dialog gives each control the context.
    const auto named = [contextOnDialog](QWidget* w, const char* name, const char* hint) {
        w->setObjectName(QString::fromLatin1(name));
        if (hint) w->setToolTip(czech(hint));
        if (!contextOnDialog) setHelpContext(w, kOptimiserHelpContext);
        return w;
    };
    const auto group = [&](QWidget* parent, const char* name, const char* caption, const char* hint) {
        auto* g = new QGroupBox(QString::fromLatin1(caption), parent);
        named(g, name, hint);
        return g;
    };
    const auto label = [&](QWidget* parent, const char* name, const char* caption, const char* hint) {
        auto* l = new QLabel(QString::fromLatin1(caption), parent);
        named(l, name, hint);
        return l;
    };
    const auto edit = [&](QWidget* parent, const char* name, const char* hint) {
        auto* e = new QLineEdit(parent);
        named(e, name, hint);
        return e;
    };
    const auto button = [&](QWidget* parent, const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(QString::fromLatin1(caption), parent);
        named(b, name, hint);
        // Buttons in a QDialog are auto-default, so Enter in an edit field would also press one of
        // them. Here Enter in the value field must do no more than enter the value.
        b->setAutoDefault(false);
        return b;
    };
    const auto list = [&](QWidget* parent, const char* name, const char* hint) {
        auto* l = new QListWidget(parent);
        named(l, name, hint);
        return l;
    };

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top, 1);

    m_methodGroup = group(this, "GroupBox1", " Methods ", "Optimalizační metody");
    auto* methods = new QVBoxLayout(m_methodGroup);
    struct MethodBox {
        const char* group;
        const char* caption;
        const char* hint;
        const char* labels[2];
        const char* edits[2];
        const char* labelHints[2];
        const char* editHints[2];
        const char* button;
        const char* buttonCaption;
        const char* buttonHint;
    };
    // The order matters: the row index is cast to OptimiserMethod, and it also picks the scale
    // field, the iterations field and the default texts of the method. A row moved alone would run
    // one method under another's caption.
    const MethodBox boxes[3] = {
        {"GroupBox2",
         " Monte Carlo ",
         "Metoda Monte Carlo",
         {"Label1", "Label2"},
         {"Edit1", "Edit2"},
         {"Parametr určující velikost intervalu", "Počet iterací"},
         {"Hodnota parametru určujícího velikost intervalu", "Počet iterací"},
         "Button1",
         "Monte Carlo / Run",
         "Provede optimalizaci metodou Monte Carlo se zadanými parametry"},
        {"GroupBox3",
         " Simplex  ",
         "Simplexová metoda",
         {"Label3", "Label4"},
         {"Edit3", "Edit4"},
         {"Parametr určující velikost simplexu", "Počet iterací"},
         {"Hodnota parametru určujícího velikost simplexu", "Počet iterací"},
         "Button2",
         "Simplex / Run",
         "Provede optimalizaci simplexovou metodou se zadanými parametry"},
        {"GroupBox4",
         " Levenberg-Marquardt ",
         "Levenberg-Marquardtova metoda",
         {"Label5", "Label6"},
         {"Edit5", "Edit6"},
         {"Parametr lambda určující poměr metody největšího spádu a Newtonovy metody", "Počet iterací"},
         {"Hodnota parametru lambda", "Počet iterací"},
         "Button3",
         "LevMar / Run",
         "Provede optimalizaci Levenberg-Marquardtovou metodou se zadanými parametry"},
    };
    for (int m = 0; m < 3; ++m) {
        const MethodBox& b = boxes[m];
        QGroupBox* box = group(m_methodGroup, b.group, b.caption, b.hint);
        auto* grid = new QGridLayout(box);
        grid->addWidget(label(box, b.labels[0], "ParamMet", b.labelHints[0]), 0, 0);
        m_scale[m] = edit(box, b.edits[0], b.editHints[0]);
        grid->addWidget(m_scale[m], 0, 1);
        grid->addWidget(label(box, b.labels[1], "Iterations", b.labelHints[1]), 1, 0);
        m_iterations[m] = edit(box, b.edits[1], b.editHints[1]);
        grid->addWidget(m_iterations[m], 1, 1);
        m_methods[m] = button(box, b.button, b.buttonCaption, b.buttonHint);
        grid->addWidget(m_methods[m], 2, 0, 1, 2);
        methods->addWidget(box);
        const auto method = static_cast<OptimiserMethod>(m);
        connect(m_methods[m], &QPushButton::clicked, this, [this, method] { runMethod(method); });
        // Lets a typed comma arrive as a point. The iterations fields get no such filter.
        m_scale[m]->installEventFilter(this);
    }
    top->addWidget(m_methodGroup);

    m_gauge = new QProgressBar(this);
    named(m_gauge, "Gauge1", nullptr);
    m_gauge->setOrientation(Qt::Vertical);
    m_gauge->setTextVisible(false);
    setGaugeColour(m_gauge, "red");
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    top->addWidget(m_gauge);

    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    QGroupBox* instructions = group(this, "GroupBox5", " Instructions ", "Zobrazuje pokyny");
    auto* instructionRow = new QHBoxLayout(instructions);
    m_instruction = label(instructions, "Label13", "", "Pokyn nebo informace");
    m_close = button(instructions, "BitBtn1", "Close", "Zavře okno");
    // close() passes through closeEvent, and QDialog's own handler then calls reject(), which ends
    // in done(). The button therefore shares the evaluation and the refusals of the other ways to
    // close.
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    instructionRow->addWidget(m_instruction, 1);
    instructionRow->addWidget(m_close);
    right->addWidget(instructions);

    m_parameterGroup =
        group(this, "GroupBox6", " Optimized Parameters ", "Informace o optimalizovaných parametrech");
    auto* parameters = new QGridLayout(m_parameterGroup);
    QGroupBox* input = group(m_parameterGroup, "GroupBox7", " Input ",
                             "Vstup optimalizovaných parametrů (počet podle regresní funkce)");
    auto* inputGrid = new QGridLayout(input);
    inputGrid->addWidget(
        label(input, "Label7", "No.", "Číslo optimalizovaného parametru podle regresní funkce"), 0, 0);
    m_number = edit(input, "Edit7", "Číslo optimalizovaného parametru podle regresní funkce");
    m_number->setReadOnly(true);
    inputGrid->addWidget(m_number, 0, 1);
    inputGrid->addWidget(label(input, "Label8", "Value", "Hodnota zadaného parametru pro optimalizaci"), 1,
                         0);
    m_value = edit(input, "Edit8", "Vstup pro zadání počátečního odhadu parametru pro optimalizaci");
    m_value->installEventFilter(this);
    connect(m_value, &QLineEdit::returnPressed, this, [this] { valueEntered(); });
    inputGrid->addWidget(m_value, 1, 1);
    m_initialParam =
        button(input, "Button4", "InitialParam", "Načtení vektoru odhadů optimalizovaných parametrů");
    connect(m_initialParam, &QPushButton::clicked, this, [this] { initialParamClicked(); });
    inputGrid->addWidget(m_initialParam, 2, 0, 1, 2);
    // The input box spans rows 0 to 2 of the first column, beside the three deviation fields; the
    // lists stand below in row 3, the only row that stretches.
    parameters->addWidget(input, 0, 0, 3, 1);

    const auto field = [&](int row, const char* labelName, const char* caption, const char* labelHint,
                           const char* editName, const char* editHint) {
        parameters->addWidget(label(m_parameterGroup, labelName, caption, labelHint), row, 1);
        QLineEdit* e = edit(m_parameterGroup, editName, editHint);
        e->setReadOnly(true);
        parameters->addWidget(e, row, 2);
        return e;
    };
    m_newStDev = field(0, "Label9", "New StDev", "Směrodatné odchylky po posledním provedeném výpočtu",
                       "Edit9", "Hodnota směrodatné odchylky po poslední provedeném výpočtu");
    m_bestStDev = field(1, "Label10", "Best StDev", "Doposud nejlepší směrodatné odchylky", "Edit10",
                        "Doposud nejlepší hodnota směrodatné odchylky");
    m_percentStDev = field(2, "Label11", "%", nullptr, "Edit11",
                           "Změna mezi poslední a doposud nejlepší hodnotou směrodatné odchylky v %");

    const auto listColumn = [&](int column, const char* labelName, const char* caption, const char* labelHint,
                                const char* listName, const char* listHint) {
        auto* box = new QVBoxLayout;
        box->addWidget(label(m_parameterGroup, labelName, caption, labelHint));
        QListWidget* l = list(m_parameterGroup, listName, listHint);
        box->addWidget(l, 1);
        parameters->addLayout(box, 3, column);
        return l;
    };
    m_newList = listColumn(0, "Label12", "New Parameters",
                           "Optimalizovaného parametry po posledním provedeném výpočtu", "ListBox1",
                           "Hodnoty optimalizovaného parametru po poslední provedeném výpočtu");
    m_bestList = listColumn(1, "Label14", "Best Parameters", "Doposud nejlepší optimalizované parametry",
                            "ListBox2", "Doposud nejlepší hodnoty optimalizovaných parametrů");
    m_percentList =
        listColumn(2, "Label15", "%", nullptr, "ListBox3",
                   "Změna mezi poslední a doposud nejlepší hodnotou optimalizovaných parametrů v %");
    parameters->setRowStretch(3, 1);
    // itemClicked comes from the mouse alone. The setCurrentRow calls in refresh do not raise it,
    // so a refresh cannot start an edit.
    connect(m_newList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { newListClicked(m_newList->row(item)); });
    right->addWidget(m_parameterGroup, 1);

    // The methods stay disabled until a refresh finds that the session allows them.
    for (QPushButton* b : m_methods)
        b->setEnabled(false);
}

void OptimiserDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once the dialog stands on the screen: the opening waits for the model
    // while the dialog paints, which must not happen inside its first showing.
    if (!m_opened)
        QMetaObject::invokeMethod(
            this, [this] { openDialog(); }, Qt::QueuedConnection);
}

// Opens the session once and tells whether the dialog stays open. A repeated call does no work and
// answers false only after closing has begun.
bool OptimiserDialog::openDialog() {
    if (m_opened) return !m_closed;
    // Set before the model is waited for: events are handled during that wait, and a second queued
    // opening must find the flag already up.
    m_opened = true;
    if (m_session.input().opened) m_session.input().opened();
    setWindowTitle(m_session.input().caption);
    SessionOutcome outcome;
    // onModel has shown the error by now; what remains is to close, since nothing can be optimised
    // without an opened session.
    if (!onModel([&] { outcome = m_session.open(); })) outcome.close = true;
    const int n = m_session.parameterCount();
    // refresh fills existing rows and adds none, so each list needs one empty row per parameter
    // first: with two parameters, rows 0 and 1.
    for (QListWidget* l : {m_newList, m_bestList, m_percentList}) {
        l->clear();
        for (int i = 0; i < n; ++i)
            l->addItem(QString());
    }
    const MethodFields fields = m_session.defaultFields();
    for (int m = 0; m < 3; ++m) {
        m_scale[m]->setText(fields.scale[m]);
        m_iterations[m]->setText(fields.iterations[m]);
    }
    refresh();
    m_value->setFocus();
    if (!report(outcome)) return true;
    // Shown by exec(), the dialog closes once its event loop runs.
    if (isVisible())
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
    else
        reject();
    return false;
}

// Runs work on the model's thread while the dialog paints, and returns false after showing the
// error if it threw. The work must not touch widgets, which belong to the window's thread; callers
// read the fields beforehand. After a failure an outcome that work was to assign may still be
// empty, which report takes as no messages and no wish to close.
bool OptimiserDialog::onModel(const std::function<void()>& work) {
    BusyGuard busy;
    // Timers and posted calls still arrive during the wait. This flag makes the slots, closeEvent
    // and done return early, so that no second session call starts inside the first; both ways out
    // must clear it.
    m_inModelCall = true;
    try {
        m_thread.callPainting(work);
    } catch (const std::exception& e) {
        m_inModelCall = false;
        showError(QString::fromUtf8(e.what()));
        return false;
    }
    m_inModelCall = false;
    return true;
}

// Copies the session's state to the widgets and may be called at any time on the window's thread
// between model calls. Rows are bounded by both the list and its texts, so a list not yet filled
// is simply skipped. A selection outside the rows leaves the current row alone.
void OptimiserDialog::refresh() {
    const OptimiserSession& s = m_session;
    const QStringList* texts[3] = {&s.newItems(), &s.bestItems(), &s.percentItems()};
    QListWidget* lists[3] = {m_newList, m_bestList, m_percentList};
    for (int l = 0; l < 3; ++l) {
        for (int i = 0; i < lists[l]->count() && i < texts[l]->size(); ++i)
            lists[l]->item(i)->setText(texts[l]->at(i));
        if (s.selected() >= 0 && s.selected() < lists[l]->count()) lists[l]->setCurrentRow(s.selected());
    }
    m_number->setText(s.numberText());
    m_newStDev->setText(s.newStDev());
    m_bestStDev->setText(s.bestStDev());
    m_percentStDev->setText(s.percentStDev());
    m_instruction->setText(s.instruction());
    // The session's permission is not enough: during a run the buttons must stay off as well, so
    // m_running has to be up to date before this is called.
    for (QPushButton* b : m_methods)
        b->setEnabled(s.methodsEnabled() && !m_running);
}

// Shows the messages in their order and returns the wish to close without acting on it; closing is
// left to the caller.
bool OptimiserDialog::report(const SessionOutcome& outcome) {
    for (const SessionMessage& m : outcome.messages) {
        if (m.kind == MessageKind::Warning)
            showWarning(m.text);
        else
            showError(m.text);
    }
    return outcome.close;
}

void OptimiserDialog::newListClicked(int item) {
    if (!m_session.input().variant.listClickEdits || m_running || m_inModelCall) return;
    if (item < 0 || item >= m_session.parameterCount()) return;
    m_session.select(item);
    refresh();
    // Set after refresh, which writes the session's own number text into the same field. The
    // number counts from 1, the row from 0: a click on row 1 shows 2 and puts that row's text up
    // for editing.
    m_number->setText(QString::number(item + 1));
    m_value->setText(m_session.newItems().at(item));
    m_value->setFocus();
}

void OptimiserDialog::valueEntered() {
    if (m_running || m_inModelCall || !m_opened) return;
    // Read here, on the window's thread, and handed to the work as a plain string.
    const QString text = m_value->text();
    SessionOutcome outcome;
    onModel([&] { outcome = m_session.enterValue(text); });
    m_value->clear();
    // Refreshed before the messages, so the new figures already stand in the dialog while a
    // message is open.
    refresh();
    report(outcome);
}

void OptimiserDialog::valueDoubleClicked() {
    // Variants without this feature leave here, and eventFilter then lets the edit field handle
    // the double click as usual.
    if (!m_session.input().variant.doubleClickSetsParameters || m_running || m_inModelCall || !m_opened)
        return;
    SessionOutcome outcome;
    onModel([&] { outcome = m_session.setEveryParameter(); });
    refresh();
    report(outcome);
}

void OptimiserDialog::initialParamClicked() {
    if (m_running || m_inModelCall || !m_opened) return;
    SessionOutcome outcome;
    onModel([&] { outcome = m_session.initialParameters(); });
    refresh();
    report(outcome);
}

// Runs in two stages: storing the best parameters is waited for, then the method itself is posted
// and this returns while it works. Nothing is posted if the storing throws or the settings are
// faulty.
void OptimiserDialog::runMethod(OptimiserMethod method) {
    if (m_running || m_inModelCall || !m_session.methodsEnabled()) return;
    const int m = static_cast<int>(method);
    SessionOutcome stored;
    if (!onModel([&] { stored = m_session.storeBestParameters(); })) return;
    refresh();
    report(stored); // the method still runs
    const OptimiserSession::MethodSettings settings =
        OptimiserSession::methodSettings(m_scale[m]->text(), m_iterations[m]->text());
    if (!settings.error.isEmpty()) {
        showError(settings.error);
        return;
    }
    // At least 1, because a QProgressBar with the range 0 to 0 shows a busy animation instead of a
    // value.
    m_gauge->setRange(0, std::max(settings.iterations, 1));
    m_gauge->setValue(0);
    // Raised before posting, so the controls are already blocked when the method starts.
    // methodEnded lowers it again.
    setRunning(true);
    // Method and settings are captured by value, as this function returns before the work is done.
    // Work given to post must not throw, hence the catch-all below that turns failures into text.
    m_thread.post([this, method, settings] {
        MethodControl control;
        control.random = [] { return ui().random(); };
        // The gauge follows in at most some hundred steps.
        const int every = std::max(1, settings.iterations / 250);
        control.progress = [this, every, last = settings.iterations](int t) {
            // This runs on the model's thread, so the gauge is set through a queued call to the
            // window's thread.
            if (t % every == 0 || t == last)
                QMetaObject::invokeMethod(
                    this, [this, t] { m_gauge->setValue(t); }, Qt::QueuedConnection);
        };
        MethodResult result;
        QString failure;
        try {
            result = m_session.runMethod(method, settings, control);
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        } catch (...) {
            failure = QStringLiteral("Unexpected error in the optimiser");
        }
        QMetaObject::invokeMethod(
            this, [this, result, failure] { methodEnded(result, failure); }, Qt::QueuedConnection);
    });
}

// Runs on the window's thread after the method has returned, so the session is no longer in use by
// it. An empty failure text means success; otherwise the result is ignored and the text becomes
// the error message.
void OptimiserDialog::methodEnded(const MethodResult& result, const QString& failure) {
    SessionOutcome outcome;
    if (failure.isEmpty())
        outcome = m_session.finishMethod(result);
    else
        outcome.error(failure);
    // Must come before refresh, which enables the buttons only when nothing runs, and before
    // reject, which done would refuse during a run.
    setRunning(false);
    refresh();
    if (m_waitLoop) m_waitLoop->quit();
    if (report(outcome)) reject();
}

void OptimiserDialog::setRunning(bool running) {
    // Called only on a change, so repeating the same state does not signal busy twice.
    if (running != m_running) ui().setBusy(running);
    m_running = running;
    // Disabling a group disables all it contains. The window frame and Escape remain, which
    // closeEvent and done refuse.
    for (QWidget* w : std::initializer_list<QWidget*>{m_methodGroup, m_parameterGroup, m_close})
        w->setEnabled(!running);
}

// Returns at once when nothing runs. Otherwise a nested event loop keeps handling events, among
// them the queued methodEnded that quits it; a plain blocking wait would never let that call
// arrive.
void OptimiserDialog::waitForMethod() {
    if (!m_running) return;
    QEventLoop loop;
    m_waitLoop = &loop;
    loop.exec();
    // The loop is local, so the pointer must not outlive it: the next methodEnded would quit a
    // destroyed object.
    m_waitLoop = nullptr;
}

bool OptimiserDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::KeyPress) {
        // "," and "." both enter the decimal separator.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == QLatin1String(",")) {
            // Inserted by hand and the key swallowed, so typing 0,5 leaves 0.5 in the field.
            edit->insert(QStringLiteral("."));
            return true;
        }
    }
    if (watched == m_value && event->type() == QEvent::MouseButtonDblClick) {
        valueDoubleClicked();
        // True stops the event, so the field does not select a word as well; it does so only where
        // the variant gives the double click a meaning.
        return m_session.input().variant.doubleClickSetsParameters;
    }
    return QDialog::eventFilter(watched, event);
}

void OptimiserDialog::closeEvent(QCloseEvent* event) {
    if (m_running || m_inModelCall) {
        // An ignored close event leaves the window open.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Every accepted or rejected ending passes here, Escape included, which sends no close event; the
// refusal is therefore needed here as well as in closeEvent.
void OptimiserDialog::done(int result) {
    // A method, or an evaluation, blocks the dialog until it ends.
    if (m_running || m_inModelCall) return;
    if (!m_closed) {
        // Set before the evaluation, so a second closing while a message is open does not evaluate
        // again.
        m_closed = true;
        std::optional<FitOutcome> fit;
        SessionOutcome outcome;
        // fit stays empty unless the evaluation fills it, and results are written only then. If
        // the evaluation throws, its error is shown and the dialog still closes.
        if (onModel([&] { outcome = m_session.evaluateResult(fit); })) {
            report(outcome);
            BusyGuard busy;
            if (fit) report(m_session.writeResults(*fit));
        }
    }
    QDialog::done(result);
}

} // namespace tabulo::nonlinear
