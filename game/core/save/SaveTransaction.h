#pragma once

// Values that change together reach the disk together: while a transaction lives, every store of
// BaseProfile waits, and the outermost one's end saves them all in one commit of the preference store, so
// that a process killed part way through keeps all of them or none. Transactions nest.
class SaveTransaction {
public:
    SaveTransaction();
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

    // Whether a store now waits for a transaction's end.
    static bool Open();
};
