#pragma once
// The recordings held in the memory of channel 0's instrument: the catalogue (Store) with one
// list line per recording, and the transfer of one recording into the sample buffers. What the
// transfer shows on the screen goes through the import screen that the layers above install.
#include <functional>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "instrument/family.h"

namespace kelta {

// The screen side of a memory import (every part may be left unset):
struct ImportScreen {
    std::function<void()> begin;                                  // busy cursor, progress popup
    std::function<void(int percent)> progress;                    // 0..100, growing
    std::function<void(int sample, const std::string& row)> row;  // one data-list row
    std::function<void()> failed;                                 // the recording is emptied (New)
    std::function<void(unsigned channels)> shown;  // bit ch set: channel ch was filled; draw, zoom, close the popup
};
void SetImportScreen(ImportScreen screen);

// Reads the catalogue of channel 0's instrument into Store and gives one line per recording.
// Returns 0, or -1 when the catalogue could not be read or the family keeps no memory.
int Store_DMM(int port, std::vector<CatalogueLine>& lines);

// Transfers recording index of Store into point[0..3], ptx and the data list, with the
// progress popup. Returns 0, or the driver's negative result after clearing the recording
// (File > New) and showing message 20.
int ImportStore_DMM(int port, int index);

// "dd-mm-yyyy hh:mm:ss nnnn" of a catalogue entry: its start and its sample count.
std::string CatalogueDate(const StoreRecord& s);

// The list lines of a quiro catalogue already in Store, and of a varel catalogue text (which
// fills Store); each is defined with its family. Exposed for tests.
std::vector<CatalogueLine> QuiroCatalogueLines();
int ParseVarelCatalogue(const std::string& text, std::vector<CatalogueLine>& lines);

}  // namespace kelta
