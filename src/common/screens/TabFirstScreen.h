#pragma once

// The first screen of a tab that holds something of the member who loaded it besides its
// navigation stack (the prize tab's segment and exchange history). When the tabs start over for
// the next member (another member logs in, or a visitor stays one) the tab shell tells it, as it
// takes every tab back to its first screen; the same member logging in again keeps its place.
class TabFirstScreen {
public:
    // Drops what it holds of the member who has gone and shows what its first showing shows.
    virtual void startOverForNextMember() = 0;

protected:
    ~TabFirstScreen() = default;
};
