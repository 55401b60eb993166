<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja_JP">
<context>
    <name>AboutWindow</name>
    <message>
        <source>バージョン情報</source>
        <translation>About Skorvane!</translation>
    </message>
</context>
<context>
    <name>FriendDialog</name>
    <message>
        <source>名前は半角の英数字・記号・空白で 1～20 文字にしてください（空白だけは不可）。</source>
        <translation>Your name must be 1 to 20 characters: ASCII letters, digits, symbols and spaces, not only spaces.</translation>
    </message>
    <message>
        <source>ポートは 1～65535 の数字にしてください。</source>
        <translation>The port must be a number from 1 to 65535.</translation>
    </message>
    <message>
        <source>友達のアドレスを入力してください。</source>
        <translation>Type your friend&apos;s address.</translation>
    </message>
    <message>
        <source>アドレスのポートは 1～65535 の数字にしてください。</source>
        <translation>The port in the address must be a number from 1 to 65535.</translation>
    </message>
    <message>
        <source>アドレスが正しくありません。例：192.168.1.20、192.168.1.20:47207、myhost:47207</source>
        <translation>That is not an address. For example: 192.168.1.20, 192.168.1.20:47207 or myhost:47207</translation>
    </message>
    <message>
        <source>IPv6 のアドレスにはまだ接続できません。IPv4 のアドレスか名前を使ってください。</source>
        <translation>IPv6 addresses cannot be reached yet: use an IPv4 address or a name.</translation>
    </message>
    <message>
        <source>「%1」というホストが見つかりません。</source>
        <translation>No host called “%1” was found.</translation>
    </message>
    <message>
        <source>%1 から応答がありません。友達がホストになっているか、アドレスとポートを確かめてください。</source>
        <translation>No answer from %1. Check that your friend is hosting, and the address and the port.</translation>
    </message>
    <message>
        <source>ポート %1 で待てません（他のプログラムが使っていませんか）：%2</source>
        <translation>Cannot wait on port %1 (is another program using it?): %2</translation>
    </message>
    <message>
        <source>接続できません：%1</source>
        <translation>Cannot connect: %1</translation>
    </message>
    <message>
        <source>ホストは他の人と対戦中です。</source>
        <translation>The host is already playing someone else.</translation>
    </message>
    <message>
        <source>友達のゲームがあなたの名前を受け付けませんでした。</source>
        <translation>Your friend&apos;s game refused your name.</translation>
    </message>
    <message>
        <source>友達のゲームはバージョンが違います。同じバージョンで対戦してください。</source>
        <translation>Your friend has another version of the game: you both need the same one.</translation>
    </message>
    <message>
        <source>友達のゲームはリプレイの形式が違います。同じバージョンで対戦してください。</source>
        <translation>Your friend&apos;s game keeps replays in another format: you both need the same version.</translation>
    </message>
    <message>
        <source>友達のゲームはルールが違います。同じバージョンで対戦してください。</source>
        <translation>Your friend&apos;s game plays by other rules: you both need the same version.</translation>
    </message>
    <message>
        <source>友達のゲームから読めないデータが届きました。</source>
        <translation>Your friend&apos;s game sent something this one cannot read.</translation>
    </message>
    <message>
        <source>友達を待っています（ポート %1）…</source>
        <translation>Waiting for your friend on port %1…</translation>
    </message>
    <message>
        <source>参加しようとした相手を断りました：%1
%2</source>
        <translation>Someone who tried to join was turned away: %1
%2</translation>
    </message>
    <message>
        <source>%1 に接続しています…</source>
        <translation>Connecting to %1…</translation>
    </message>
    <message>
        <source>%1 さんとつながりました。</source>
        <translation>Connected to %1.</translation>
    </message>
    <message>
        <source>友達と対戦</source>
        <translation>Play a Friend</translation>
    </message>
    <message>
        <source>あなたの名前：</source>
        <translation>Your name:</translation>
    </message>
    <message>
        <source>ホストになる</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>ポート：</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>友達に伝えるこのコンピューターのアドレス：</source>
        <translation>Tell your friend one of this computer&apos;s addresses:</translation>
    </message>
    <message>
        <source>（ネットワークのアドレスが見つかりません）</source>
        <translation>(no network address found)</translation>
    </message>
    <message>
        <source>ホスト(&amp;H)</source>
        <translation>&amp;Host</translation>
    </message>
    <message>
        <source>参加する</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>友達のアドレス：</source>
        <translation>Your friend&apos;s address:</translation>
    </message>
    <message>
        <source>接続(&amp;C)</source>
        <translation>&amp;Connect</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>FriendMatch</name>
    <message>
        <source>あなたの得点です。</source>
        <translation>You scored.</translation>
    </message>
    <message>
        <source>%1 さんの得点です。</source>
        <translation>%1 scored.</translation>
    </message>
    <message>
        <source>あなたの勝ちです！</source>
        <translation>You win!</translation>
    </message>
    <message>
        <source>%1 さんの勝ちです。</source>
        <translation>%1 wins.</translation>
    </message>
    <message>
        <source>あなたが一時停止</source>
        <translation>You paused</translation>
    </message>
    <message>
        <source>%1 さんが一時停止</source>
        <translation>%1 paused</translation>
    </message>
    <message>
        <source>%1 さんを待っています…</source>
        <translation>Waiting for %1…</translation>
    </message>
    <message>
        <source>%1 さんとの試合を終えますか？</source>
        <translation>End the match with %1?</translation>
    </message>
    <message>
        <source>%1 さんが試合を抜けました。</source>
        <translation>%1 left the match.</translation>
    </message>
    <message>
        <source>%1 さんから応答がないため、試合を終えました。</source>
        <translation>%1 is not answering: the match has ended.</translation>
    </message>
    <message>
        <source>二人のゲームが %1 ティック目で食い違ったため、試合を終えました。</source>
        <translation>The two games went apart at tick %1: the match has ended.</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>ブラウザを起動できないため、ヘルプを開けませんでした。（xdg-open が見つからないか、失敗しました。）
ヘルプのファイル：%1</source>
        <translation>The help page could not be opened: no browser could be started (xdg-open is missing or failed).
The help page is %1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>ゲーム(&amp;G)</source>
        <translation>&amp;Game</translation>
    </message>
    <message>
        <source>スタート(&amp;S)</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>成績(&amp;R)</source>
        <translation>&amp;Records</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>レベル(&amp;L)</source>
        <translation>&amp;Level</translation>
    </message>
    <message>
        <source>Level 0 (練習用)</source>
        <translation>Level 0 (for practice)</translation>
    </message>
    <message>
        <source>Level 1 (攻撃的な奴)</source>
        <translation>Level 1 (the aggressive one)</translation>
    </message>
    <message>
        <source>Level 2 (バランス型)</source>
        <translation>Level 2 (the balanced type)</translation>
    </message>
    <message>
        <source>Level 3 (防御が得意)</source>
        <translation>Level 3 (good at defence)</translation>
    </message>
    <message>
        <source>Level 4 (機敏だがそそっかしい)</source>
        <translation>Level 4 (quick but careless)</translation>
    </message>
    <message>
        <source>Level 5 (勝てるものなら･･･)</source>
        <translation>Level 5 (beat it if you can…)</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>ヘルプを開く</source>
        <translation>Open help</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;V)</source>
        <translation>About Skor&amp;vane!</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>拡大(&amp;I)</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>縮小(&amp;O)</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>1×(&amp;1)</source>
        <translation>&amp;1×</translation>
    </message>
    <message>
        <source>2×(&amp;2)</source>
        <translation>&amp;2×</translation>
    </message>
    <message>
        <source>3×(&amp;3)</source>
        <translation>&amp;3×</translation>
    </message>
    <message>
        <source>（成績は保存されません）</source>
        <translation> (records are not saved)</translation>
    </message>
    <message>
        <source>非アクティブ時に一時停止(&amp;P)</source>
        <translation>&amp;Pause When Inactive</translation>
    </message>
    <message>
        <source>サウンド(&amp;S)</source>
        <translation>&amp;Sound</translation>
    </message>
    <message>
        <source>PAUSE. !!</source>
        <translation>PAUSED</translation>
    </message>
    <message>
        <source>Left Crick &amp;&amp; Start!</source>
        <translation>Click to Start!</translation>
    </message>
    <message>
        <source>Rest Time</source>
        <translation>Time Left</translation>
    </message>
    <message>
        <source>Left Button : Resume</source>
        <translation>Left button: resume</translation>
    </message>
    <message>
        <source>Right Button : Pause.</source>
        <translation>Right button: pause</translation>
    </message>
    <message>
        <source>全画面表示(&amp;F)</source>
        <translation>&amp;Full Screen</translation>
    </message>
    <message>
        <source>REPLAY</source>
        <translation>REPLAY</translation>
    </message>
    <message>
        <source>クリック/F2/Esc：終了&#x3000;Space/P：一時停止
→：倍速・メッセージを飛ばす&#x3000;←：等速</source>
        <translation>Click, F2 or Esc: stop   Space or P: pause
→: faster, skip a message   ←: normal speed</translation>
    </message>
    <message>
        <source>Space/P：一時停止</source>
        <translation>Space or P: pause</translation>
    </message>
    <message>
        <source>前の試合を見る(&amp;W)</source>
        <translation>&amp;Watch the last match</translation>
    </message>
    <message>
        <source>動画として保存(&amp;V)…</source>
        <translation>Save as &amp;Video…</translation>
    </message>
    <message>
        <source>記録の試合を見る(&amp;C)</source>
        <translation>Watch a re&amp;cord</translation>
    </message>
    <message>
        <source>友達と対戦(&amp;F)…</source>
        <translation>Play a &amp;Friend…</translation>
    </message>
    <message>
        <source>試合を開く(&amp;O)…</source>
        <translation>&amp;Open Replay…</translation>
    </message>
    <message>
        <source>試合の記録(&amp;P)…</source>
        <translation>Re&amp;plays…</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>対戦相手のレベルを変えます。</source>
        <translation>Changing the level ends the match in progress.</translation>
    </message>
    <message>
        <source>You Get it!</source>
        <translation>Goal! You scored.</translation>
    </message>
    <message>
        <source>You lost!</source>
        <translation>The opponent scored.</translation>
    </message>
    <message>
        <source>You defeated Level %1!</source>
        <translation>You beat Level %1!</translation>
    </message>
    <message>
        <source>You were defeated by Level %1.</source>
        <translation>Level %1 beat you.</translation>
    </message>
    <message>
        <source>Time Up</source>
        <translation>Time&apos;s up</translation>
    </message>
</context>
<context>
    <name>NameEntry</name>
    <message>
        <source>Please input your name.</source>
        <translation>New record! Enter your name:</translation>
    </message>
</context>
<context>
    <name>ReplayFile</name>
    <message>
        <source>%1 というファイルはありません。</source>
        <translation>There is no file %1.</translation>
    </message>
    <message>
        <source>%1 はリンクが輪になっていて、ファイルにたどり着けません。</source>
        <translation>The links of %1 lead round in a loop and never reach a file.</translation>
    </message>
    <message>
        <source>%1 を読む権限がありません。</source>
        <translation>You may not read %1.</translation>
    </message>
    <message>
        <source>%1 を読めません（%2）。</source>
        <translation>%1 cannot be read (%2).</translation>
    </message>
    <message>
        <source>%1 はフォルダです。試合の記録のファイルを選んでください。</source>
        <translation>%1 is a folder: choose a replay file.</translation>
    </message>
    <message>
        <source>%1 は普通のファイルではありません（FIFO や装置など）。</source>
        <translation>%1 is not an ordinary file (a FIFO, a device or the like).</translation>
    </message>
    <message>
        <source>%1 を読めませんでした。</source>
        <translation>%1 could not be read.</translation>
    </message>
    <message>
        <source>%1 は空のファイルです。</source>
        <translation>%1 is an empty file.</translation>
    </message>
    <message>
        <source>%1 は Skorvane! の試合の記録ではありません。</source>
        <translation>%1 is not a Skorvane! replay.</translation>
    </message>
    <message>
        <source>%1 は新しい版の Skorvane! で記録された試合です（記録の形式 %2。この版が読めるのは形式 %3 までです）。新しい版のゲームで見てください。</source>
        <translation>%1 was recorded by a newer version of Skorvane! (replay format %2; this version reads formats up to %3). Watch it with a newer version of the game.</translation>
    </message>
    <message>
        <source>%1 は壊れているか、途中で切れています（%2）。</source>
        <translation>%1 is damaged or cut short (%2).</translation>
    </message>
    <message>
        <source>%1 は試合の記録にしては大きすぎます。</source>
        <translation>%1 is too large to be a replay.</translation>
    </message>
    <message>
        <source>%1 の試合は、この版のゲームのルールでは再生できません（%2）。別の版か、ルールの違う別のビルドで記録されたものです。</source>
        <translation>The match in %1 cannot be played by the rules of this version of the game (%2): it was recorded by another version, or by another build with other rules.</translation>
    </message>
    <message>
        <source>%1 の試合は、この版のゲームのルールで再生すると記録どおりに終わりません（記録は %2 対 %3、再生では %4 対 %5）。別の版か、ルールの違う別のビルドで記録されたものか、書き換えられています。</source>
        <translation>Played by the rules of this version of the game, the match in %1 does not end as it was recorded (recorded %2 - %3, played %4 - %5): it was recorded by another version, or by another build with other rules, or it was altered.</translation>
    </message>
    <message>
        <source>%1 はこのコンピュータの対戦の名前なので、ホストの %1 の側から再生します。</source>
        <translation>%1 is the name this computer plays a friend under: the match plays from the side of %1, the host.</translation>
    </message>
    <message>
        <source>%1 はこのコンピュータの対戦の名前なので、ゲストの %1 の側から再生します。</source>
        <translation>%1 is the name this computer plays a friend under: the match plays from the side of %1, the guest.</translation>
    </message>
    <message>
        <source>%1 も %2 もこのコンピュータの対戦の名前ではないので、ホストの %1 の側から再生します。</source>
        <translation>Neither %1 nor %2 is the name this computer plays a friend under: the match plays from the side of %1, the host.</translation>
    </message>
    <message>
        <source>起動しているゲームは試合中か、ウィンドウを開いているため、試合の記録を開きませんでした。試合が終わったら「ゲーム」→「試合を開く…」で開いてください。</source>
        <translation>The running game is in a match or has a window open, so it did not open the replay. Once the match is over, open it with Game &gt; Open Replay….</translation>
    </message>
    <message>
        <source>試合の記録を開く</source>
        <translation>Open Replay</translation>
    </message>
    <message>
        <source>試合の記録 (*.replay)</source>
        <translation>Replays (*.replay)</translation>
    </message>
</context>
<context>
    <name>ReplayViewer</name>
    <message>
        <source>動画として保存</source>
        <translation>Save as Video</translation>
    </message>
    <message>
        <source>WebM 動画 (*.webm)</source>
        <translation>WebM videos (*.webm)</translation>
    </message>
    <message>
        <source>動画を書き出しています…</source>
        <translation>Exporting the video…</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>動画を保存できません: %1</source>
        <translation>The video cannot be saved: %1</translation>
    </message>
    <message>
        <source>（一時停止中）</source>
        <translation> (paused)</translation>
    </message>
    <message>
        <source>まだ見られる試合がありません。</source>
        <translation>There is no match to watch yet.</translation>
    </message>
    <message>
        <source>この試合は再生できません。
%1</source>
        <translation>This match cannot be played back.
%1</translation>
    </message>
</context>
<context>
    <name>ReplaysWindow</name>
    <message>
        <source>%1 を開けませんでした。</source>
        <translation>%1 could not be opened.</translation>
    </message>
    <message>
        <source>試合を保存</source>
        <translation>Save the match</translation>
    </message>
    <message>
        <source>試合 (*.replay)</source>
        <translation>Matches (*.replay)</translation>
    </message>
    <message>
        <source>負け</source>
        <translation>Defeat</translation>
    </message>
    <message>
        <source>勝ち</source>
        <translation>Win</translation>
    </message>
    <message>
        <source>時間切れ</source>
        <translation>Time up</translation>
    </message>
    <message>
        <source>中断 (スタート)</source>
        <translation>Cut short (Start)</translation>
    </message>
    <message>
        <source>中断 (レベル変更)</source>
        <translation>Cut short (level changed)</translation>
    </message>
    <message>
        <source>途中で終了</source>
        <translation>Ended early</translation>
    </message>
    <message>
        <source>読めないファイル</source>
        <translation>Unreadable file</translation>
    </message>
    <message>
        <source> ★記録</source>
        <translation> ★ record</translation>
    </message>
    <message>
        <source>証明されました: 試合はファイルの言うとおりに終わります。</source>
        <translation>Proved: the match ends as the file claims.</translation>
    </message>
    <message>
        <source>証明できません: 試合はファイルの言うとおりに終わりません。</source>
        <translation>Not proved: the match does not end as the file claims.</translation>
    </message>
    <message>
        <source>証明できません: このファイルは再生できる試合ではありません。</source>
        <translation>Not proved: the file is not a match this game can play.</translation>
    </message>
    <message>
        <source>試合の記録</source>
        <translation>Replays</translation>
    </message>
    <message>
        <source>日時</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>相手</source>
        <translation>Opponent</translation>
    </message>
    <message>
        <source>結果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>得点</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>時間</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>見る(&amp;W)</source>
        <translation>&amp;Watch</translation>
    </message>
    <message>
        <source>証明(&amp;P)</source>
        <translation>&amp;Prove</translation>
    </message>
    <message>
        <source>保存(&amp;S)…</source>
        <translation>&amp;Save As…</translation>
    </message>
    <message>
        <source>フォルダを開く(&amp;F)</source>
        <translation>Show in &amp;Folder</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>この試合のファイルが読めません。</source>
        <translation>The match&apos;s file cannot be read.</translation>
    </message>
    <message>
        <source>%1 に保存できません: %2</source>
        <translation>The match cannot be saved as %1: %2</translation>
    </message>
    <message>
        <source>%1 の試合を削除しますか？</source>
        <translation>Delete the match of %1?</translation>
    </message>
    <message>
        <source>削除できません: %1</source>
        <translation>The match cannot be deleted: %1</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>このプログラムは複数起動することは出来ません。</source>
        <translation>This program cannot be run more than once at a time.</translation>
    </message>
    <message>
        <source>ホームフォルダが見つからないため、今回は成績を保存しません。（HOME が空か、絶対パスではありません。）</source>
        <translation>No home folder was found (HOME is empty or not an absolute path), so records will not be saved this time.</translation>
    </message>
    <message>
        <source>成績のフォルダ %1 を、ほかに起動しているコピーから守るためのロックが取れませんでした（%2）。成績が失われないよう、今回は成績を保存しません。</source>
        <translation>The records folder %1 could not be locked against another running copy of the game (%2). So that no record can be lost, records will not be saved this time.</translation>
    </message>
    <message>
        <source>成績のフォルダ %1 が、起動中に消されたか置き換えられ、ロックを取り直せませんでした（%2）。成績が失われないよう、これからは成績を保存しません。</source>
        <translation>The records folder %1 was deleted or replaced while the game ran, and its lock could not be taken again (%2). So that no record can be lost, records will not be saved from now on.</translation>
    </message>
    <message>
        <source>ほかのコピーが使っています</source>
        <translation>another copy of the game holds it</translation>
    </message>
    <message>
        <source>成績のフォルダ %1 はこのユーザーのものではありません（%2）。ほかのユーザーのファイルを書き換えないよう、今回は成績を保存しません。</source>
        <translation>The records folder %1 does not belong to this user (%2). So that no other user&apos;s file is written, records will not be saved this time.</translation>
    </message>
    <message>
        <source>成績のフォルダ %1 で起動しているコピーのウィンドウを前に出しました。</source>
        <translation>The copy running on the records in %1 was brought to the front.</translation>
    </message>
    <message>
        <source>成績のフォルダ %1 で起動しているコピーに呼びかけられませんでした（%2）。</source>
        <translation>The copy running on the records in %1 could not be reached (%2).</translation>
    </message>
    <message>
        <source>設定のファイル %1 のフォルダはこのユーザーのものではありません（%2）。設定は読みますが保存しません。</source>
        <translation>The folder of the settings file %1 does not belong to this user (%2). The settings are read but not saved.</translation>
    </message>
    <message>
        <source>試合の記録 %1 を、成績のフォルダ %2 で起動しているコピーに渡しました。</source>
        <translation>The replay %1 was handed to the copy running on the records in %2.</translation>
    </message>
    <message>
        <source>成績のフォルダ %2 で起動しているコピーは、試合の記録 %1 を今は開きません。</source>
        <translation>The copy running on the records in %2 does not open the replay %1 now.</translation>
    </message>
</context>
</TS>
