/*
 * Starts the player and turns a failed start into one error box with the player's reason, read as
 * UTF-8.
 */
#include "samples/previewplay.h"

#include "core/audio/audio.h"
#include "samples/sampledialogs.h"

bool playPreview(Audio& player, bool loop, uint32_t rate, SampleDialogs& dialogs, wxWindow* parent)
{
    if (player.play(loop, rate))
        return true;
    dialogs.showError(parent, "Could not play the sample: " + wxString::FromUTF8(player.playError()));
    return false;
}
