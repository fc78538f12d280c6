#pragma once
// The recordings held in the memory of channel 0's instrument: the catalogue (Store) with one
// list line per recording, and the transfer of one recording into the sample buffers.
#include <string>
#include <vector>

namespace kelta {

struct CatalogueLine {
    std::string text;  // the line shown in the memory-import list
    int entry;         // index into Store
};

// Reads the catalogue of channel 0's instrument into Store and gives one line per recording.
// Returns 0, or -1 when the catalogue could not be read or the family keeps no memory.
int Store_DMM(int port, std::vector<CatalogueLine>& lines);

// Transfers recording index of Store into point[0..3], ptx and the data list, with the
// progress popup. Returns 0, or the driver's negative result after clearing the recording
// (File > New) and showing message 20.
int ImportStore_DMM(int port, int index);

// The list lines of a quiro catalogue already in Store, and of a varel catalogue text
// (which fills Store). Exposed for tests.
std::vector<CatalogueLine> QuiroCatalogueLines();
int ParseVarelCatalogue(const std::string& text, std::vector<CatalogueLine>& lines);

}  // namespace kelta
