#ifndef VYKSTARTER_H
#define VYKSTARTER_H

class VykLink;

// Starting the control program and the local panel program, keeping the
// throttles in use, and the time of day for the control program.
// A part of the link (VykLink), which owns it and holds the state the parts
// share.
class VykStarter
{
public:
    explicit VykStarter(VykLink& link);

    // Writes the batch files (and, with a new run batch file, the COM port
    // byte of the layout data file) and starts the control program.
    void VykProgrammStarten();
    bool ZelmStartDateiSchreiben();
    void ZelmLokalStarten();
    // Returns the number of throttles written; 0 leaves the file as it was.
    int LetzteFahrreglerlisteSpeichern();

    // Queues the time of day for the control program (once per second at most).
    void timerVykZeitSlot();

private:
    bool vykProgrammLaeuft() const;

    VykLink& L;
    // Time of day of the last time text queued; none yet at start.
    int mLetzteUhrzeit[3] = {-1, -1, -1};
};

#endif
