#pragma once

// Registers the business library's windows with the dialog factory.
void registerBusinessDialogs();
