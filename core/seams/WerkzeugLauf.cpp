/*
 * Runs a tool and waits for its end inside a local event loop instead of blocking. Warten connects
 * the process's started, finished and errorOccurred signals, a single-shot limit timer and, under
 * a widget application, a progress dialog's cancel to that loop. The first reason to end the tool
 * is kept as the result; after the kill the loop still waits up to NachlaufMs for finished. The
 * process's connections are removed again when the wait ends.
 */
#include "seams/WerkzeugLauf.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace {
// After the kill the end is reported within moments; this only keeps a
// broken report from holding the dialog open for ever.
constexpr int NachlaufMs = 5000;
}

WerkzeugLauf::WerkzeugLauf(QProcess& prozess, QWidget* eltern, int grenzeMs)
    : mProzess(prozess), mEltern(eltern), mGrenzeMs(grenzeMs)
{
}

WerkzeugLauf::Ergebnis WerkzeugLauf::Ausfuehren()
{
#ifdef Q_OS_UNIX
    // A group of its own, so that ending the tool also ends what it started
    // (a batch file's programs).
    mProzess.setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
    mProzess.start();
    // A start that fails at once leaves the process NotRunning, and no loop is entered.
    if (mProzess.state() == QProcess::NotRunning)
        return NichtGestartet;
    return Warten(true);
}

WerkzeugLauf::Ergebnis WerkzeugLauf::Abwarten()
{
    // A process that is not running counts as ended, even one that never ran.
    if (mProzess.state() == QProcess::NotRunning)
        return Beendet;
    return Warten(false);
}

void WerkzeugLauf::Beenden(QProcess& prozess)
{
    if (prozess.state() == QProcess::NotRunning)
        return;
#ifdef Q_OS_UNIX
    const qint64 pid = prozess.processId();
    // The whole group is killed only when the tool leads a group of its own, as Ausfuehren sets
    // up; otherwise only the single kill below reaches it.
    if (pid > 0 && ::getpgid(pid_t(pid)) == pid_t(pid))
        ::kill(-pid_t(pid), SIGKILL);
#endif
    prozess.kill();
}

WerkzeugLauf::Ergebnis WerkzeugLauf::Warten(bool startAbwarten)
{
    Ergebnis ergebnis = Beendet;
    // For Abwarten the process already runs; for Ausfuehren it may still be starting, and the
    // started signal sets this later.
    bool gestartet = !startAbwarten || mProzess.state() == QProcess::Running;
    QEventLoop schleife;

    // Only the first reason counts: once the limit or a cancel has set the result, later calls do
    // nothing. The single-shot quit covers a finished signal that never comes.
    auto beenden = [this, &ergebnis, &schleife](Ergebnis grund) {
        if (ergebnis != Beendet)
            return;
        ergebnis = grund;
        Beenden(mProzess);
        QTimer::singleShot(NachlaufMs, &schleife, &QEventLoop::quit);
    };

    QObject::connect(&mProzess, &QProcess::started, &schleife, [&gestartet] { gestartet = true; });
    QObject::connect(&mProzess, &QProcess::finished, &schleife, &QEventLoop::quit);
    QObject::connect(&mProzess, &QProcess::errorOccurred, &schleife, [&](QProcess::ProcessError e) {
        // FailedToStart counts only before the start; a later error ends the wait through
        // finished.
        if (e == QProcess::FailedToStart && !gestartet) {
            ergebnis = NichtGestartet;
            schleife.quit();
        }
    });

    QTimer grenze;
    grenze.setSingleShot(true);
    QObject::connect(&grenze, &QTimer::timeout, &schleife, [&] { beenden(ZuLange); });
    grenze.start(mGrenzeMs);

    std::unique_ptr<QProgressDialog> dialog;
    // A console application has no QApplication, so it gets no dialog, only the limit.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const QString name = QFileInfo(mProzess.program()).fileName();
        dialog = std::make_unique<QProgressDialog>(
            QString::fromUtf8("%1 läuft, bitte warten ...").arg(name), QStringLiteral("Abbrechen"), 0, 0, mEltern);
        dialog->setWindowTitle(name);
        // Window-modal over the parent, application-modal when there is none.
        dialog->setWindowModality(mEltern ? Qt::WindowModal : Qt::ApplicationModal);
        // Range 0..0 gives a busy indicator; with auto close and reset off, only the code below
        // hides the dialog, and minimum duration 0 shows it at once.
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setMinimumDuration(0);
        // The button and closing the window cancel; so does Escape, which
        // only rejects the dialog.
        QObject::connect(dialog.get(), &QProgressDialog::canceled, &schleife, [&] { beenden(Abgebrochen); });
        QObject::connect(dialog.get(), &QDialog::rejected, &schleife, [&] { beenden(Abgebrochen); });
        dialog->show();
    }

    // A process already ended would send no finished signal to quit the loop, so the loop is
    // skipped; one that never started is NichtGestartet.
    if (mProzess.state() != QProcess::NotRunning)
        schleife.exec();
    else if (!gestartet && ergebnis == Beendet)
        ergebnis = NichtGestartet;

    if (dialog) {
        // Closing must not count as cancelling.
        QObject::disconnect(dialog.get(), nullptr, &schleife, nullptr);
        dialog->hide();
    }
    // Removes the connections whose lambdas capture locals of this call before those locals go
    // away.
    QObject::disconnect(&mProzess, nullptr, &schleife, nullptr);
    return ergebnis;
}
