#pragma once
// The address card's frame: menu, tool bar and accelerators 123, a fixed
// size fitted to the form below the tool bar, built around its view.
class CAddressView;
class CCommandFrame;

// The card frame with its view; null when the view could not start.
CCommandFrame* NewAddressFrame();
CAddressView* AddressViewOf(CCommandFrame* frame);
