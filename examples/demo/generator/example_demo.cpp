// example_demo.cpp: the content of the example demo, examples/demo/data/demo.file.
//
// 46 seconds over a 120 BPM tune (a bar every two seconds): a title, a lit cube with two small
// companions, a ring of boxes, a scrolling message and the closing words, all over a star field
// that a sky of two fragment shaders (data/sky.frag, data/rings.frag) covers for a while, with
// flashes where the parts change and a fade in and out. Scenes draw in list order, so the
// backdrop comes first, the scrolling message over the boxes, and the fades last; the last scene
// ends the demo.
#include "example_demo.h"

namespace {

const std::string kGradient = "plugins/gradient.so";
const std::string kStars = "plugins/stars.so";
const std::string kBox = "plugins/box.so";
const std::string kText = "plugins/text.so";
const std::string kFade = "plugins/fade.so";
const std::string kShader = "plugins/shader.so";

// One layer whose lines all go to one plug-in.
DemoLayer layer(std::string name, const std::string& plugin, std::vector<std::string> arguments,
                std::vector<DemoVariable> variables = {}) {
    DemoLayer l{.name = std::move(name), .variables = std::move(variables), .plugins = {plugin}};
    for (std::string& a : arguments) l.lines.push_back(plugin + " " + a);
    return l;
}

DemoScene backdrop() {
    // Two blocks that overlap by a second: the first one listed is the one in force there.
    return {.name = "Backdrop",
            .blocks = {{0, 2400}, {2300, 4600}},
            .layers = {layer("Sky", kGradient, {"night[0],dusk[0]"},
                             {{"night", {"0.01,0.01,0.06"}}, {"dusk", {"0.16,0.03,0.22"}}}),
                       layer("Stars", kStars, {"600,speed[0],2,0.8,0.85,1", "150,speed[1],3,1,0.9,0.7"},
                             {{"speed", {"14", "30"}}})}};
}

// From 17 s until the ring comes, two shaders of the demo's own cover the star field: drifting
// bands of colour, and gold rings that spread from the middle and fade with the block.
DemoScene shaders() {
    return {.name = "Shaders",
            .blocks = {{1700, 2600}},
            .layers = {layer("Sky", kShader, {"data/sky.frag"}),
                       layer("Rings", kShader, {"data/rings.frag gold[0],rings[0] blend"},
                             {{"gold", {"1,0.8,0.35"}}, {"rings", {"7"}}})}};
}

DemoScene title() {
    return {.name = "Title",
            .blocks = {{50, 900}},
            .layers = {layer("Name", kText, {"230,9,0,1,1,1,VANTOR2 PLAYER"}),
                       layer("Subtitle", kText, {"330,4,0,0.6,0.8,1,AN EXAMPLE DEMO IN FIVE PLUG-INS"})}};
}

DemoScene cube() {
    const DemoVariable size{"size", {"1.1", "0.45"}};
    const DemoVariable spin{"spin", {"40", "-110"}};
    return {.name = "Cube",
            .blocks = {{800, 2600}},
            .layers = {layer("Cube", kBox, {"size[0],spin[0],gold[0],0,0,-7"}, {size, spin, {"gold", {"1,0.72,0.2"}}}),
                       layer("Companions", kBox,
                             {"size[1],spin[1],teal[0],-3,0.4,-9", "size[1],spin[1],teal[0],3,-0.4,-9"},
                             {size, spin, {"teal", {"0.2,0.85,0.8"}}})}};
}

DemoScene scroller() {
    return {.name = "Scroller",
            .blocks = {{1000, 4300}},
            .layers = {layer("Message", kText, {"520,4,170,1,0.85,0.45,message[0]   message[1]"},
                             {{"message",
                               {"HELLO FROM THE VANTOR2 EXAMPLE DEMO! EVERY PIXEL YOU SEE IS DRAWN BY A PLUG-IN,",
                                "THE MUSIC IS MADE BY THE PROJECT'S OWN SCRIPTS. GREETINGS TO EVERY DEMO MAKER!"}}})}};
}

DemoScene ring() {
    // Eight boxes on a circle of radius 3 around a fast centre box.
    const char* spots[] = {"3,0",    "2.12,2.12",   "0,3",  "-2.12,2.12",
                           "-3,0",   "-2.12,-2.12", "0,-3", "2.12,-2.12"};
    const char* colours[] = {"red[0]", "blue[0]"};
    std::vector<std::string> boxes;
    for (int i = 0; i < 8; ++i)
        boxes.push_back("0.45,spin[0]," + std::string(colours[i % 2]) + "," + spots[i] + ",-11");
    return {.name = "Ring",
            .blocks = {{2600, 4100}},
            .layers = {layer("Ring", kBox, boxes,
                             {{"spin", {"75"}}, {"red", {"1,0.3,0.35"}}, {"blue", {"0.35,0.5,1"}}}),
                       layer("Centre", kBox, {"0.9,-150,1,1,1,0,0,-11"}),
                       layer("Caption", kText, {"60,5,0,1,1,1,PLUG-INS DRAW EVERYTHING"})}};
}

DemoScene credits() {
    return {.name = "Credits",
            .blocks = {{4000, 4600}},
            .layers = {layer("Thanks", kText, {"270,7,0,1,0.9,0.6,THANKS FOR WATCHING"})}};
}

DemoScene flashes() {
    return {.name = "Flashes",
            .blocks = {{800, 900}, {2600, 2700}},
            .layers = {layer("Flash", kFade, {"1,1,1,700,0"})}};
}

DemoScene fades() {
    return {.name = "Fades",
            .blocks = {{0, 4600}},
            .layers = {layer("Black", kFade, {"0,0,0,2000,2500"})}};
}

// Active from 46 seconds on: its last line "exit " ends the demo.
DemoScene end() {
    return {.name = "End", .blocks = {{4600, 4700}}, .layers = {{.name = "Exit", .lines = {"exit "}}}};
}

}  // namespace

DemoFile ExampleDemo() {
    return {.title = "Vantor2 example demo",
            .music = "data/music.ogg",
            .loadingMusic = "data/loading.xm",
            // The player's loading font has no 'x', 'y' or 'z', so the text does without them.
            .loadingText = "Loading the Vantor2 demo, please wait...",
            .note = "Made by the Vantor2 project: plug-ins, pictures and music alike.",
            .scenes = {backdrop(), shaders(), title(), cube(), ring(), scroller(), credits(), flashes(), fades(), end()}};
}
