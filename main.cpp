#include "platform/Schriften.h"
#include "files/Verzeichnisse.h"
#include "state/VykDaten.h"
#include "Vyk_Manager.h"

#include <QApplication>

int main(int argc, char** argv)
{
    Q_INIT_RESOURCE(resources);

    int code = 0;
    {
        QApplication app(argc, argv);
        Schriften::Einrichten();

        // The reset inside the constructor already points VykDatenInstanz at
        // the object under construction; the status image lives until exit.
        VykDatenInstanz = new VykDaten();

        VerzeichnisTabelle.Setzen();

        VykManagerInstanz = nullptr;
        VykManagerInstanz = new Vyk_Manager(argc, argv, nullptr);

        VykManagerInstanz->show();
        VykManagerInstanz->SystemstartNachShow(true);

        code = app.exec();

        if (VykManagerInstanz) {
            VykManagerInstanz->Vyk7342VerbindungBeenden();
            delete VykManagerInstanz;
            VykManagerInstanz = nullptr;
        }
    }
    return code;
}
