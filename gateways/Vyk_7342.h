#ifndef VYK_7342_H
#define VYK_7342_H

#include <QObject>

// The TCP link to the IP module. For now it only knows whether it is
// connected; the module protocol follows.
class Vyk_7342 : public QObject
{
    Q_OBJECT
public:
    explicit Vyk_7342(QObject* parent = nullptr);
    ~Vyk_7342() override;

    // 1 disconnects; 0 toggles.
    void VerbindungSchalten(int art);
    bool istVerbunden() const { return mVerbunden; }

private:
    bool mVerbunden = false;
};

extern Vyk_7342* Vyk7342Instanz;

#endif
