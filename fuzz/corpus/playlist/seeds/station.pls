[playlist]
NumberOfEntries=3
File1=http://127.0.0.1:8000/stream
Title1=Radio Tepna (128 kbps)
Length1=-1
File2=https://127.0.0.1:8443/stream.aac
Title2=Radio Tepna (AAC)
Length2=-1
File3=http://127.0.0.1:8000/low.mp3
Title3=Radio Tepna (32 kbps)
Length3=-1
Version=2
