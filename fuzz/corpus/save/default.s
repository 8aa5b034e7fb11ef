<?xml version="1.0" encoding="utf-8"?>
<SaveContainer xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <appVersion>0.1.0</appVersion>
  <noads>false</noads>
  <isGdprAccepted>true</isGdprAccepted>
  <listenToGdprEvent>true</listenToGdprEvent>
  <isFirstLaunch>true</isFirstLaunch>
  <settings>
    <isVibrationsOn>true</isVibrationsOn>
    <isSoundsOn>true</isSoundsOn>
  </settings>
  <progression>
    <highScore>0</highScore>
    <coins>0</coins>
    <level>1</level>
    <levelDuration>0</levelDuration>
  </progression>
</SaveContainer>
