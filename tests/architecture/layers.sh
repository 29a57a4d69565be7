#!/usr/bin/env bash
# Checks the architecture from the source text, without building anything:
#   layers SOURCE  every #include "layer/..." points down the layers (platform, files,
#                  graphics and audio side by side, framework, game, tools), so there
#                  are no cycles between them; inside framework/, every folder includes
#                  only itself and the folders before it in framework_folders, but for
#                  the few calls to the running application listed in reaches_app
#   nogame SOURCE  no file of the framework's layers names the game: its product,
#                  publisher, creatures, screens, levels, planets or data files
# Prints each offending line and exits 1 when there is any.
set -euo pipefail
mode=$1
cd "$2"

# What each layer may include (itself and the layers below it).
declare -A allowed=(
  [platform]="platform"
  [files]="files platform"
  [graphics]="graphics files platform"
  [audio]="audio files platform"
  [framework]="framework graphics audio files platform"
  [game]="game framework graphics audio files platform"
  [tools]="tools game framework graphics audio files platform"
)
framework_layers=(platform files graphics audio framework)
# framework/'s folders, lowest first.
framework_folders=(widgets dialogs demo devtools crash app)
# Widgets, dialogs and the crash reporter reach the running application object (gApp) from
# these files; no other file may include upwards.
reaches_app=(framework/widgets/Widget.cpp framework/widgets/WidgetManager.cpp
             framework/dialogs/Dialog.cpp framework/crash/CrashReporter.cpp)

sources() { find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) | sort; }

case $mode in
layers)
  bad=0
  for layer in "${!allowed[@]}"; do
    [ -d "$layer" ] || continue
    while IFS= read -r file; do
      while IFS=: read -r line included; do
        target=${included%%/*}
        case " ${allowed[$layer]} " in
          *" $target "*) ;;
          *) [ -n "${allowed[$target]:-}" ] || [ "$target" = tests ] || continue
             echo "$file:$line: $layer includes $included"; bad=1 ;;
        esac
      done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' "$file" |
               sed -E 's/^([0-9]+):.*"([^"]+)"$/\1:\2/')
    done < <(sources "$layer")
  done
  declare -A rank=()
  for i in "${!framework_folders[@]}"; do rank[${framework_folders[$i]}]=$i; done
  while IFS= read -r file; do
    own=${file#framework/}
    own=${own%%/*}
    while IFS=: read -r line included; do
      target=${included#framework/}
      target=${target%%/*}
      [ "${rank[$target]}" -le "${rank[$own]}" ] && continue
      [[ " ${reaches_app[*]} " == *" $file "* && $target == app ]] && continue
      echo "$file:$line: framework/$own includes $included"
      bad=1
    done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"framework/[^"]+"' "$file" |
             sed -E 's/^([0-9]+):.*"([^"]+)"$/\1:\2/')
  done < <(sources framework -mindepth 2)
  [ "$(find framework -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) | wc -l)" -eq 0 ] ||
    { echo "framework/ holds files outside its folders"; bad=1; }
  exit $bad
  ;;
nogame)
  # Case matters: "ZUBBOS_" macros and "zubbos/" include paths are the framework's own
  # name; "Zubbos" as a word is the game's creatures. Data/Gfx/..., Data/Sfx/... and
  # Data/fonts/... name files of the game's data tree.
  pattern='\<Zubbos?\>|Zubbos ?3|Quorvian|Tolbrek|\<(Board|GameApp|GameState|GameAssets|PlayGrid|TileCode|SoundId|BoardTimer)\>'
  pattern+='|\<Screen(Publisher|Title|Options|Help|Credits|Select|Play|EndGame|Quit)\>'
  pattern+='|Zevader|Vegatari|Cartoonia|[Pp]lanet|[Pp]asscode|\<[Ll]evel ?[1-3]\>'
  pattern+='|Data/(Gfx|Sfx|fonts)/[A-Za-z_]|Foo24|RivaDiravi|zubbos3|game/'
  if sources "${framework_layers[@]}" | xargs grep -n -E "$pattern"; then
    echo "the lines above name the game in the framework's layers" >&2
    exit 1
  fi
  ;;
*)
  echo "usage: layers.sh layers|nogame SOURCE" >&2
  exit 2
  ;;
esac
