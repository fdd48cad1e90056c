#include "editor/TargetLists.h"

#include "editor/TargetEffects.h"
#include "patchdata/AssignTargets.h"
#include "patchdata/ModelData.h"
#include "patchdata/Models.h"

#include <algorithm>

namespace rw {

namespace {

const TargetEffect* EffectAt(int model, int entry) {
    const auto effects = TargetEffects(model);
    if (entry < 0 || std::size_t(entry) >= effects.size()) return nullptr;
    return &effects[entry];
}

std::string NameOf(int table, int index) {
    return ModelData().Entry(table, index).value_or(std::to_string(index) + "?");
}

// The type whose targets hold t; where two types share a target the later one wins.
int TypeOfTarget(const TargetEffect& e, int t) {
    for (int i = int(e.types.size()) - 1; i >= 0; --i)
        if (e.types[i].Holds(t)) return i;
    return -1;
}

bool IsFixed(const TargetEffect& e, int t) {
    return std::find(e.fixed, e.fixed + e.fixedCount, t) != e.fixed + e.fixedCount;
}

// The GT-3 wave pedal cannot drive an effect's second fixed entry nor target 9.
bool WaveHides(int model, bool wavePedal, const TargetEffect& e, int t) {
    if (model != FormatGT3 || !wavePedal) return false;
    return t == 9 || (e.fixedCount == 2 && t == e.fixed[1]);
}

const char* BoolText(bool b) {
    return b ? "True" : "False";
}

} // namespace

void TargetList::Clear() {
    items.clear();
    itemData.clear();
    listIndex = -1;
}

void TargetList::Add(std::string text, int16_t data) {
    items.push_back(std::move(text));
    itemData.push_back(data);
}

std::string TargetListKey(int effectEntry, int typeEntry) {
    return std::to_string(effectEntry) + "x" + std::to_string(typeEntry);
}

void SelectTargetBlock(TargetList& effects, TargetFields& f, int model) {
    f.kind = 0;
    f.offset = 0;
    const int b = BlockOfTarget(f.code, model);
    if (const TargetEffect* e = EffectAt(model, b); e && e->HasTypes())
        f.kind = int16_t(e->curTypesIndex + 1);
    if (f.wavePedal) {
        if (model == FormatGT3) {
            const TargetEffect* e = EffectAt(model, b);
            if (e && e->fixedCount == 2 && f.code == e->fixed[1]) f.code = e->fixed[0];
            if (b == 0 && f.code == 9) f.code = 8;
            if (b == 10 && f.code > 204) f.code = 204;
        } else if (model == FormatGT5 && b == 13 && f.code > 121) {
            f.code = 121;
        }
    }
    effects.listIndex = b;
}

void FillTargetSubCombo(TargetList& types, TargetFields& f, int block, int model) {
    // A list shown for one model's effect is never taken for another model's.
    const std::string tag = std::to_string(model) + ":" + std::to_string(block);
    const bool cleared = types.tag != tag;
    if (cleared) types.Clear();
    const TargetEffect* e = EffectAt(model, block);
    if (!e) {
        types.enabled = false;
        if (cleared) types.tag = tag;
        return;
    }
    int t = f.code;
    if (e->HasTypes()) {
        if (cleared) {
            for (std::size_t i = 0; i < e->types.size(); ++i)
                types.Add(NameOf(e->typeNames, int(i)), int16_t(i));
        }
        if (!e->targets.Holds(t)) t = e->reset;
        if (IsFixed(*e, t)) {
            types.listIndex = f.curTypes[e->curTypesIndex];
            f.offset = int16_t(t - e->targets.first);
        } else {
            // The lists show the target's own type, whatever type the patch uses.
            const int type = TypeOfTarget(*e, t);
            if (type >= 0) f.curTypes[e->curTypesIndex] = uint8_t(type);
            types.listIndex = type;
            const int firstOfType = type >= 0 ? e->types[type].first : t;
            f.offset = int16_t(t - firstOfType + (e->fixedCount == 2 ? 2 : 0));
        }
        if (model == FormatGT3 && f.wavePedal && t != e->targets.first) --f.offset;
    } else {
        f.first = e->targets.first;
        f.last = e->targets.last;
        t = std::clamp<int>(t, f.first, f.last);
        f.offset = int16_t(t - f.first);
    }
    f.code = int16_t(t);
    types.enabled = e->HasTypes();
    if (cleared) types.tag = tag;
}

void FillTargetParamCombo(TargetList& params, TargetFields& f, std::string_view key, int model) {
    const TargetEffect* e = nullptr;
    if (f.kind >= 1 && f.kind <= 4) {
        const auto effects = TargetEffects(model);
        const auto it = std::find_if(effects.begin(), effects.end(), [&](const TargetEffect& x) {
            return x.HasTypes() && x.curTypesIndex == f.kind - 1;
        });
        if (it != effects.end()) e = &*it;
    }
    // The tag names everything the list shows: the model, the effect and type entries of
    // the key, the type the list is filled for and the wave-pedal state.
    const std::string type = e ? std::to_string(f.curTypes[e->curTypesIndex]) : "-";
    const std::string tag =
        std::to_string(model) + ":" + std::string(key) + ":" + type + BoolText(f.wavePedal);
    if (params.tag != tag) {
        params.Clear();
        const int names = TargetNameTable(model);
        bool addRange = true;
        if (e) {
            for (int i = 0; i < e->fixedCount; ++i) {
                if (!WaveHides(model, f.wavePedal, *e, e->fixed[i]))
                    params.Add(NameOf(names, e->fixed[i]), e->fixed[i]);
            }
            const std::size_t type = f.curTypes[e->curTypesIndex];
            // A type without targets of its own (or a type byte the list does not
            // know) offers the fixed entries alone, never the range of an earlier fill.
            if (type < e->types.size() && e->types[type].first <= e->types[type].last) {
                f.first = e->types[type].first;
                f.last = e->types[type].last;
                f.code = int16_t(std::clamp<int>(f.code, f.first, f.last));
            } else {
                addRange = false;
            }
        }
        if (addRange) {
            for (int t = f.first; t <= f.last; ++t) {
                if (model == FormatGT3 && f.wavePedal && t == 9) continue;
                params.Add(NameOf(names, t), int16_t(t));
            }
        }
        params.tag = tag;
    }
    const int count = int(params.items.size());
    if (f.offset < 0) f.offset = 0;
    if (f.offset > count - 1) f.offset = int16_t(std::max(count - 1, 0));
    params.listIndex = count > 0 ? f.offset : -1;
}

int16_t MinOf(std::span<const int> values) {
    int r = 32767;
    for (int v : values)
        if (r > v) r = v;
    return int16_t(r);
}

} // namespace rw
