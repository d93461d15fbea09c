// The four save records as the binary formatter sees them: public fields in file order.
// Built into an assembly named Assembly-CSharp so that the files name the same library.
using System;

[Serializable]
public class PlayerData
{
    public bool hideBanner;
    public bool hideInter;
    public string android_Id;
    public string playerName;
    public int playerMoney;
    public int customStickerIndex;
    public int rimsIndex;
    public string bodyColor;
    public string rimsColor;
    public string discColor;
    public string breakColor;
    public string stickerColor;
    public int quickRaceMode;
    public int quickRaceDifficulty;
    public string tempTime;
    public string rewardTempTime;
    public int dailyRewardIndex;
    public int playerAdShown;
    public int[] dailyRewardCollected;
}

[Serializable]
public class PlayerStatsData
{
    public int quickRaceWins;
    public int quickRaceLosts;
    public int quickRaceDraws;
    public int onlineRaceWins;
    public int onlineRaceLosts;
    public int onlineRaceDraws;
    public int lanRaceWins;
    public int lanRaceLosts;
    public int lanRaceDraws;
    public int quickGamesPlayed;
    public int onlineGamesPlayed;
    public int lanGamesPlayed;
    public int totalmoneyEarned;
    public int totalmoneySpend;
    public int returningPlayer;
    public float bestSpeedHalf;
    public float bestTimeHalf;
    public float bestSpeedFull;
    public float bestTimeFull;
    public int lastReportedWinStat;
    public int lastReportedMoneyStat;
}

[Serializable]
public class SettingsData
{
    public int sound;
    public int music;
    public int quickRaceMode;
    public int quickRaceDifficulty;
}

[Serializable]
public class AchievementData
{
    public int[] status;
    public int[] reward;
    public int[] syncronised;
    public int[] currentProgress;
}
