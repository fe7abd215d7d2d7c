#pragma once
// Play scripts: the lines that drive the game headless, as a player would
// (demos, bug reports, tests). One reader for all who play them, so that
// every player of a script reads the same line the same way.
//
// Script lines (one per line, '#' starts a comment):
//   tap PATH                 tap the centre of the object as a player would;
//                            fails if it is hidden, covered or disabled
//   wait SECONDS             run frames for that much game time
//   shot NAME.png            save the screen into the --shots folder (without
//                            --shots, nothing is saved)
//   expect shown PATH        the object and all its parents are shown
//   expect hidden PATH       the object, or one of its parents, is hidden
//   expect enabled PATH      the object's button can be pressed
//   expect disabled PATH     ... cannot
//   expect picture PATH PIC  the object's image shows PIC: a picture file, a
//                            layer stack "a.svg+b.svg", or "none"
//   expect text PATH TEXT    the object's label reads TEXT ("\n" for a new line)
//   expect store KEY N       the saved progress holds N under KEY, which must
//                            be one of the game's keys
//   key space                press Space (acts only with --dev)
//   key esc                  press the back key
//   restart                  close the app (its quit step runs) and start it
//                            again from what was saved
//   kill                     end the app as a phone kills it: no quit step,
//                            nothing more written; the next line runs in an
//                            app started again from what reached the disk
#include <string>
#include <vector>

#include "engine/controller.h"
#include "engine/store.h"

namespace engine {

struct ScriptLine {
    enum class Verb {
        Tap,
        Wait,
        Shot,
        ExpectShown,
        ExpectHidden,
        ExpectEnabled,
        ExpectDisabled,
        ExpectPicture,
        ExpectText,
        ExpectStore,
        Key,
        Restart,
        Kill,
    };
    int number = 0;  // in the file, from 1
    Verb verb = Verb::Tap;
    std::string path;     // the object of a tap or an expect
    std::string what;     // a shot's file name, the picture or text (line breaks
                          // unescaped) an object should show, or a store key
    double seconds = 0;   // wait
    long long value = 0;  // expect store
    engine::Key key = engine::Key::Space;
};

// Reads one line (without its line break). False, with what is wrong in
// `why`, when it is none of the lines above. A line that is blank or only a
// comment reads true with `blank` set. With a table of keys, `expect store`
// takes only a key in it: a misspelt key would otherwise read as 0, which an
// expected 0 passes.
bool ReadScriptLine(const std::string& text, const SalvageRanges& keys, ScriptLine& line, bool& blank,
                    std::string& why);

// Reads a whole script file: its lines that say something, in order. On
// failure, `error` says why the file cannot be read, or "FILE:LINE: what is
// wrong" with the first line that cannot be played.
enum class ScriptRead { Ok, NoFile, BadLine };
ScriptRead ReadPlayScript(const std::string& file, const SalvageRanges& keys, std::vector<ScriptLine>& lines,
                          std::string& error);

}  // namespace engine
