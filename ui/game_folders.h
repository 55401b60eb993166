#pragma once
// Where the game finds its files and keeps its records.
//
// The sounds and the help page: in ../share/games/skorvane beside the
// program's folder when there is one (the Debian layout, /usr/games and
// /usr/share/games/skorvane), else in the program's own folder (the build
// tree and the per-user install).
//
// The records file SKORVANE.INI: in the program's folder when this user may
// write there and it is not a system install (under /usr, or laid out as the
// package lays it out, which not even root writes); otherwise in the player's data folder,
// $XDG_DATA_HOME/skorvane, or $HOME/.local/share/skorvane when XDG_DATA_HOME is unset, empty or not
// an absolute path. A HOME that is empty or not an absolute path is no home: the password
// database's home folder stands in for it, and with none there the records are not kept at all. The
// choice is made once, at start-up, and holds for the run; the data folder is made then, since the
// lock that keeps a second copy off the records is taken on it. The folders are the bytes the
// environment and the password database give, whatever their encoding.
//
// The settings (the zoom, the View switches): in the records file for a game that keeps its
// records in its program folder; else in a file of their own where desktop programs keep theirs,
// $XDG_CONFIG_HOME/skorvane/skorvane.conf, or $HOME/.config/skorvane/skorvane.conf when
// XDG_CONFIG_HOME is unset, empty or not an absolute path (the same home as the records'; with
// no home at all, in the records file).

#include <QString>
#include <functional>
#include <string>

namespace skorvane::ui {

inline constexpr const char* DataFolderBesideProgram = "../share/games/skorvane";

// The folder of the sounds and the help page for a program in `programFolder`.
QString GameDataFolder(const QString& programFolder);

inline constexpr const char* SettingsFileName = "skorvane.conf";

struct RecordsPlace {
  std::string folder;         // where SKORVANE.INI lives, as bytes; empty when there is nowhere
  bool inDataFolder = false;  // the player's data folder
  // The settings file of their own, for records in the data folder; empty when the settings
  // live in the records file.
  std::string settingsFile = {};
  bool Nowhere() const { return folder.empty(); }
  // The folder for a message.
  QString Shown() const;
};

struct RecordsPlaceInputs {
  QString programFolder;
  std::string xdgDataHome;         // the bytes of XDG_DATA_HOME, empty when unset
  std::string xdgConfigHome = {};  // the bytes of XDG_CONFIG_HOME, empty when unset
  std::string home;                // the bytes of HOME, empty when unset
  std::string passwordHome;  // this user's home folder in the password database, empty when none
  // Whether this user may write into a folder; access(folder, W_OK) in the game.
  std::function<bool(const QString&)> writable;
};

RecordsPlace ChooseRecordsPlace(const RecordsPlaceInputs& inputs);
// The same with this process's environment, password entry and access(2).
RecordsPlace ChooseRecordsPlace(const QString& programFolder);

// Whether `folder` is a system install's: /usr or under it, or a program folder
// laid out as the package lays it out (the game's data in
// ../share/games/skorvane beside it), wherever that was unpacked.
bool IsSystemFolder(const QString& folder);

// Makes the data folder, private to this user, when the records go there and
// it is missing. Whether the records' folder is there afterwards.
bool PrepareRecordsFolder(const RecordsPlace& place);

// Why the records may not be kept in the place chosen, for a data folder that
// is not this user's own (made by another user, or reached through another
// user's folder or link, as when root runs with another user's HOME): the
// path and why. Empty when they may, and always for the program's folder.
std::string ForeignDataFolder(const RecordsPlace& place);

// Why the settings may not be kept in the settings file of the place chosen: its folder is not
// this user's own (as ForeignDataFolder). Empty when they may, and always where the settings
// live in the records file.
std::string ForeignSettingsFolder(const RecordsPlace& place);

// The full path of the records file in the place chosen.
std::string RecordsFilePath(const RecordsPlace& place);

// access(folder, W_OK).
bool FolderIsWritable(const QString& folder);

}  // namespace skorvane::ui
