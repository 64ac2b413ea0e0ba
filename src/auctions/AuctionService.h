#pragma once
// AuctionService: what the main window drives of the BCA auction source -
// start-up (InitLookups), timer 190 and system command 128 (the live search),
// and the gate of the feed readers (FirstLiveSearchEnded). BCAAuctionsManager
// implements it; the main window holds it unowned in MainWindowServices and
// tests install fakes.
//
// All calls come from the UI thread.
class AuctionService {
 public:
  virtual ~AuctionService() = default;
  // The BCA lookup and the auction list (second start-up stage).
  virtual void InitLookups() = 0;
  // A live search is under way.
  virtual bool IsBusy() const = 0;
  // Forgets which vehicles the live search has offered to the agents, so the
  // next run offers every vehicle of its window again.
  virtual void ClearLiveSearch() = 0;
  virtual void StartLiveSearch() = 0;
  // The first live search has ended, whether it succeeded or not (the feed
  // readers' gate).
  virtual bool FirstLiveSearchEnded() const = 0;
  // A live search has brought its answer (the first round of BCA hits raises
  // no notices before).
  virtual bool FirstLiveSearchDone() const { return FirstLiveSearchEnded(); }
};
