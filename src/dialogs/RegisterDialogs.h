#pragma once

// Registers every item dialog of this library with the DialogFactory under its
// class name. The program body and the tests call it once at start; calling it
// again does no harm.
void registerDialogs();
