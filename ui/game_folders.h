#pragma once
// Where the game finds its files and keeps its records.
//
// The sounds and the help page: in ../share/games/skorvane beside the
// program's folder when there is one (the Debian layout, /usr/games and
// /usr/share/games/skorvane), else in the program's own folder (the build
// tree and the per-user install).
//
// The records file SKORVANE.INI: in the program's folder when this user may
// write there; otherwise in the player's data folder, $XDG_DATA_HOME/skorvane
// ($HOME/.local/share/skorvane when XDG_DATA_HOME is unset, empty or not an
// absolute path), which the first save makes. The choice is made once, at
// start-up, and holds for the run.

#include <QString>
#include <functional>

namespace skorvane::ui {

inline constexpr const char* DataFolderBesideProgram = "../share/games/skorvane";

// The folder of the sounds and the help page for a program in `programFolder`.
QString GameDataFolder(const QString& programFolder);

struct RecordsPlace {
  QString folder;             // where SKORVANE.INI lives
  bool inDataFolder = false;  // the player's data folder, made by the first save
};

struct RecordsPlaceInputs {
  QString programFolder;
  QString xdgDataHome;  // the value of XDG_DATA_HOME, empty when unset
  QString home;         // the value of HOME
  // Whether this user may write into a folder; access(folder, W_OK) in the game.
  std::function<bool(const QString&)> writable;
};

RecordsPlace ChooseRecordsPlace(const RecordsPlaceInputs& inputs);
// The same with this process's environment and access(2).
RecordsPlace ChooseRecordsPlace(const QString& programFolder);

// The single-copy lock's file for the records kept there: beside the records
// file in the program's folder; in the data folder's case beside that folder
// ("skorvane.lock" in XDG_DATA_HOME), so that it is the same file before and
// after the first save makes the folder. Links are followed as the records
// file's are (see InstanceLockPath).
QString RecordsLockPath(const RecordsPlace& place);

// Makes the folder that holds the data folder's lock (XDG_DATA_HOME itself)
// when it is missing, private to this user; the data folder is left to the
// first save. Nothing to do for records in the program's folder.
void PrepareLockFolder(const RecordsPlace& place);

// access(folder, W_OK).
bool FolderIsWritable(const QString& folder);

}  // namespace skorvane::ui
