// Straight and wavy cave phases. Every request for a new ceiling piece is counted; once more
// than `phaseThreshold` requests were made the cave turns wavy, and after 30 further requests
// it turns straight again with the threshold moved 50 requests on (straight 20, wavy 30, ...).
#pragma once

namespace run {

/// The layer's phase members, passed by reference so the layer keeps its own names.
struct CavePhaseRefs {
    int& upperPiecesAdded;
    int& phaseThreshold;
    int& phaseCounter;
    bool& straightCave;
};

/// One ceiling request. `counts` is true in a normal run and while a help run is playing;
/// `helpRun` keeps the cave straight and never restarts the count.
/// Returns true when the request passed the threshold (the help run turns a page then).
inline bool countCeilingRequest(CavePhaseRefs phase, bool counts, bool helpRun) {
    if (counts) ++phase.upperPiecesAdded;
    if (phase.upperPiecesAdded <= phase.phaseThreshold) return false;
    phase.straightCave = helpRun;
    ++phase.phaseCounter;
    if (!helpRun && phase.phaseCounter > 30) {
        phase.straightCave = true;
        phase.phaseThreshold += 50;
        phase.phaseCounter = 0;
    }
    return true;
}

}  // namespace run
