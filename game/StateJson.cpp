/*
 * Writes the play state as compact JSON through a small writer that tracks whether a comma is due
 * before the next item. PlayStateJson opens one object and writes the scalar fields first. The
 * grid follows as a flat array of tile codes, then arrays of objects for creatures, sparkles and
 * puffs, and last an optional sounds array. Key and Open clear the pending flag, so the value or
 * first item after them gets no comma. Close sets the flag, so the next sibling does get one.
 */
#include "game/StateJson.h"

#include "game/GameState.h"

#include <sstream>

namespace {

// Writes `"key":value` pairs and comma-separated array items.
class JsonWriter {
  public:
    // The comma is written before the key, then pending_ is reset so the value chained after it is
    // not separated: after another pair, Key("x").Value(3) gives ,"x":3.
    JsonWriter& Key(const char* key) {
        Separate();
        out_ << '"' << key << "\":";
        pending_ = false;
        return *this;
    }
    JsonWriter& Value(int value) {
        Separate();
        out_ << value;
        return *this;
    }
    JsonWriter& Value(bool value) {
        Separate();
        out_ << (value ? "true" : "false");
        return *this;
    }
    // Open then Value(1), Value(2), Close gives [1,2]: the first item sees pending_ false, and the
    // second sees true.
    JsonWriter& Open(char bracket) {
        Separate();
        out_ << bracket;
        pending_ = false;
        return *this;
    }
    // No Separate here, because a closing bracket never takes a comma; pending_ is set so the
    // container's next sibling is separated.
    JsonWriter& Close(char bracket) {
        out_ << bracket;
        pending_ = true;
        return *this;
    }
    std::string Text() const { return out_.str(); }

  private:
    void Separate() {
        if (pending_) out_ << ',';
        pending_ = true;
    }
    std::ostringstream out_;
    bool pending_ = false;
};

// Creatures, sparkles and puffs share these fields.
template <typename Effect> void WriteEffect(JsonWriter& json, const Effect& effect) {
    json.Open('{');
    // The cast picks the bool overload, so active prints as true or false whatever its stored
    // type.
    json.Key("active").Value(bool(effect.active));
    json.Key("x").Value(effect.x);
    json.Key("y").Value(effect.y);
    json.Key("frame").Value(effect.frame);
    json.Key("cel").Value(effect.cel);
    json.Close('}');
}

} // namespace

std::string PlayStateJson(int tick, const GameState& state, const std::vector<int>* sounds) {
    JsonWriter json;
    json.Open('{');
    json.Key("tick").Value(tick);
    json.Key("screen").Value(static_cast<int>(state.screen));
    json.Key("phase").Value(static_cast<int>(state.phase));
    json.Key("countdown").Value(state.countdown);
    json.Key("toSave").Value(state.toSave);
    json.Key("level").Value(state.level);
    json.Key("paused").Value(state.paused);
    json.Key("soundOn").Value(state.soundOn);
    json.Key("launching").Value(state.launching);
    json.Key("rocketRise").Value(state.rocketRise);
    json.Key("homeX").Value(state.homeX);
    json.Key("homeY").Value(state.homeY);
    json.Key("tool").Value(state.tool);
    json.Key("grid").Open('[');
    for (int code : state.playGrid)
        json.Value(code);
    json.Close(']');
    json.Key("creatures").Open('[');
    for (const Creature& creature : state.creatures) {
        json.Open('{');
        json.Key("active").Value(creature.active);
        json.Key("dir").Value(creature.dir);
        json.Key("x").Value(creature.x);
        json.Key("y").Value(creature.y);
        json.Key("cel").Value(creature.cel);
        // The creature's animFrame goes under the key frame, the same name the effect records use.
        json.Key("frame").Value(creature.animFrame);
        json.Close('}');
    }
    json.Close(']');
    json.Key("sparkles").Open('[');
    for (const SparkleEffect& sparkle : state.sparkles)
        WriteEffect(json, sparkle);
    json.Close(']');
    json.Key("puffs").Open('[');
    for (const PuffEffect& puff : state.puffs)
        WriteEffect(json, puff);
    json.Close(']');
    // With null sounds the key is left out entirely rather than written as an empty array.
    if (sounds) {
        json.Key("sounds").Open('[');
        for (int id : *sounds)
            json.Value(id);
        json.Close(']');
    }
    json.Close('}');
    return json.Text();
}
