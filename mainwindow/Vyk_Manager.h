#ifndef VYK_MANAGER_H
#define VYK_MANAGER_H

#include <QWidget>

// The main window. For now a small window that keeps start-up in its order;
// the full window with its form, timers and link follows.
class Vyk_Manager : public QWidget
{
    Q_OBJECT
public:
    Vyk_Manager(int argc, char** argv, QWidget* parent = nullptr);
    ~Vyk_Manager() override;

    void SystemstartNachShow(bool erstesMal);
    void Vyk7342VerbindungBeenden();
};

extern Vyk_Manager* VykManagerInstanz;

#endif
