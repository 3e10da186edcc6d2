#pragma once

// The model whose job notes are being protected (gJobNoteModel) set for a while:
// the constructor sets it, the destructor puts back the model that was there.
// Guards nest.

#include "security/KZOJobNote.h"

class ScopedJobNoteModel {
public:
    explicit ScopedJobNoteModel(KZOPPD* model) : mSaved(gJobNoteModel) { gJobNoteModel = model; }
    ~ScopedJobNoteModel() { gJobNoteModel = mSaved; }

    ScopedJobNoteModel(const ScopedJobNoteModel&) = delete;
    ScopedJobNoteModel& operator=(const ScopedJobNoteModel&) = delete;

private:
    KZOPPD* mSaved;
};
